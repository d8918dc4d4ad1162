// quillet-seal EXECUTABLE: writes the SHA-256 of the executable's loaded segments into
// its digest slot, the check the program makes of itself at every start.
#include <cstdio>

#include <QString>

#include "core/integrity/SelfCheck.h"

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: quillet-seal EXECUTABLE\n", stderr);
        return 2;
    }
    const QString error = quillet::SealExecutable(argv[1]);
    if (!error.isEmpty()) {
        std::fprintf(stderr, "quillet-seal: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
