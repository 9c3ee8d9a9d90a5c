// Which of the two programs the practice module runs in.
//
// Equora and Ludora link the same module; the few places where they differ (the tables
// they declare, the patient cascade, the reference kinds they use) ask this setting. Each
// program sets it once in main() before the data module is created.
#pragma once

namespace practice {

enum class Program { Equora, Ludora };

void setProgram(Program program);
Program program();
inline bool isEquora()
{
    return program() == Program::Equora;
}
inline bool isLudora()
{
    return program() == Program::Ludora;
}

} // namespace practice
