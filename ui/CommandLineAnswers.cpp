/*
 * Answers the help and version options on standard output and tells the caller whether it did. The
 * arguments are scanned in order and the first known option ends the scan, so --version --help
 * prints only the version.
 */
#include "CommandLineAnswers.h"

#include <cstdio>
#include <cstring>

#include "BuildVersion.h"

namespace {

const char helpText[] =
    "Использование: lorentz-gas [параметры Qt]\n"
    "\n"
    "Демонстрация двумерного газа Лоренца для курса статистической физики. Электроны\n"
    "летят в прямоугольном ящике, отражаются от стенок и рассеиваются на решётке\n"
    "силовых центров, радиусы которых пульсируют во времени. Окно во весь экран\n"
    "показывает газ, полосу скоростей электронов и их гистограмму; теория изложена\n"
    "в документе Theory.pdf (кнопка «Теоретические основы»). Программе нужен\n"
    "графический сеанс; расчёты без окна делает lorentz-gas-batch.\n"
    "\n"
    "Параметры:\n"
    "  --help     эта справка (и -h)\n"
    "  --version  версия программы\n"
    "\n"
    "Остальные параметры передаются Qt, например -platform или -display.\n"
    "Коды выхода: 0 — окно закрыто, 1 — нет графического сеанса.\n";

} // namespace

bool answeredOnCommandLine(int argc, char **argv)
{
    // argv[0] is the program's name, so the scan starts at 1.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(helpText, stdout);
            return true;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            // The version is joined to its neighbours at compile time, so LORENTZ_VERSION must be
            // a string literal.
            std::fputs("lorentz-gas " LORENTZ_VERSION "\n", stdout);
            return true;
        }
    }
    return false;
}
