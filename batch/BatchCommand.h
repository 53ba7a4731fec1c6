#ifndef BATCHCOMMAND_H
#define BATCHCOMMAND_H

#include <QString>
#include <memory>

#include "BatchOptions.h"

class OutputFile;
class RunWatch;

// lorentz-gas-batch: reads its command line, runs the gas and writes its files.
// Exit codes: 0 done; 1 a file could not be finished, or the run could not get the memory or
// the threads it needs; 2 bad input, found before any work, with one line on standard error
// and no file created or changed; 128 + the signal's number for SIGINT, SIGTERM, SIGHUP and
// SIGQUIT, which end the run with its temporary files removed and every earlier file as it
// was.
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

        // "--output: не удалось записать «…»: <the file's error>" on standard error.
        void reportFailure() const;
    };
    struct Outputs
    {
        bool open(const BatchOptions &options);
        // Every file written whole and flushed, then all put in place together; false, after
        // reporting each failure, with none put in place, where one could not be written.
        bool commit();

        Output samples{"output", nullptr};
        Output histogram{"histogram", nullptr};
        Output plot{"plot", nullptr};
        Output trace{"trace", nullptr};
    };

    static int run(int argc, char **argv, const BatchOptions &options);
    // estimate: the run's time in seconds, negative where not measured.
    static bool withinADay(const BatchOptions &options, double *estimate);
    static int execute(const BatchOptions &options, Outputs &outputs, RunWatch &watch, double estimate);
};

#endif // BATCHCOMMAND_H
