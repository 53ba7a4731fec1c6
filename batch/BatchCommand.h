#ifndef BATCHCOMMAND_H
#define BATCHCOMMAND_H

#include <QString>
#include <memory>

#include "BatchOptions.h"

class OutputFile;

// lorentz-gas-batch: reads its command line, runs the gas and writes its files.
// Exit codes: 0 done; 1 a file could not be finished; 2 bad input, found before any work,
// with one line on standard error and no file created or changed; 128 + the signal's number
// for SIGINT and SIGTERM, which end the run with its temporary files removed and every
// earlier file as it was.
class BatchCommand
{
public:
    static int main(int argc, char **argv);

    enum ExitCode { Done = 0, NotWritten = 1, BadInput = 2 };

private:
    // An output file, written in full at the end or not at all.
    struct Output
    {
        QString option;
        std::unique_ptr<OutputFile> file;
    };
    struct Outputs
    {
        bool open(const BatchOptions &options);
        bool commit();
        // Abandons every file and ends the program where a signal asked to stop; lineOpen:
        // whether a progress line is to be ended first.
        void exitIfInterrupted(bool lineOpen);

        Output samples{"output", nullptr};
        Output histogram{"histogram", nullptr};
        Output plot{"plot", nullptr};
        Output trace{"trace", nullptr};
    };

    static int execute(const BatchOptions &options, Outputs &outputs);
};

#endif // BATCHCOMMAND_H
