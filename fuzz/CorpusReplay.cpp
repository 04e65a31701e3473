// Runs a fuzz target's entry point once over every file of the folders given,
// so that the seed corpora and the crash inputs kept as regression cases run
// with the tests. A crash or sanitizer report ends the process: the test fails.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

int main(int argc, char** argv)
{
    QStringList folders;
    for (int at = 1; at < argc; ++at)
        folders << QDir(QString::fromLocal8Bit(argv[at])).absolutePath();
    // Targets that need a program folder make it in the working folder.
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "cannot make a working folder\n");
        return 1;
    }
    int inputs = 0;
    for (const QString& folder : std::as_const(folders)) {
        QDirIterator files(folder, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly)) {
                std::fprintf(stderr, "cannot read %s\n", qPrintable(file.fileName()));
                return 1;
            }
            const QByteArray data = file.readAll();
            LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(data.constData()), std::size_t(data.size()));
            ++inputs;
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "no inputs in %s\n", qPrintable(folders.join(QLatin1Char(' '))));
        return 1;
    }
    std::printf("%d inputs ran\n", inputs);
    return 0;
}
