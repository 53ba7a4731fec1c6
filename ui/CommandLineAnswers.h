#ifndef COMMANDLINEANSWERS_H
#define COMMANDLINEANSWERS_H

// The program's own options, answered on standard output without a window (for a user at a
// terminal, and for help2man, which makes the manual page from them): --help (or -h) and
// --version. Every other argument is Qt's. Returns whether one of the two was given.
bool answeredOnCommandLine(int argc, char **argv);

#endif // COMMANDLINEANSWERS_H
