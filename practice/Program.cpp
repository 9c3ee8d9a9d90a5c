/*
 * Holds the process-wide choice of program, Equora until setProgram changes it.
 */
#include "Program.h"

namespace practice {

namespace {
Program g_program = Program::Equora;
}

void setProgram(Program p)
{
    g_program = p;
}

Program program()
{
    return g_program;
}

} // namespace practice
