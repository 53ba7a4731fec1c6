/*
 * Passes the arguments to BatchCommand::main, whose result becomes the exit status.
 */
#include "BatchCommand.h"

int main(int argc, char **argv)
{
    return BatchCommand::main(argc, argv);
}
