// The poppler tools behind the PDF reader of the print tests.
#include "tests/print/pdf_reader.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace znl::testing {

namespace {

// Runs a tool to its end and returns what it wrote to standard output. A timeout of 60 seconds, a
// failed start or a non-zero exit code marks the test as failed but does not stop it, so callers
// carry on with empty output.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        ADD_FAILURE() << qPrintable(program) << " failed: " << process.readAllStandardError().constData();
        return {};
    }
    return process.readAllStandardOutput();
}

// Page 3 becomes "-f 3 -l 3", first and last page alike. Page 0 adds no options, and the tool then
// reads the whole document.
QStringList pageRange(int page) {
    return page > 0 ? QStringList{QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                  QString::number(page)}
                    : QStringList{};
}

} // namespace

int pdfPageCount(const std::string& pdf) {
    const QString info = QString::fromUtf8(run(QStringLiteral("pdfinfo"), {QString::fromStdString(pdf)}));
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    // Empty output from a failed run has no match either and gives -1, which no real count equals.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

QString pdfText(const std::string& pdf, int page) {
    QStringList arguments = pageRange(page);
    // The options must stand before the file name; the final "-" sends the text to standard
    // output, where run collects it.
    arguments << QString::fromStdString(pdf) << QStringLiteral("-");
    return QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments));
}

std::vector<PdfWord> pdfWords(const std::string& pdf, int page) {
    QStringList arguments = pageRange(page);
    arguments << QStringLiteral("-bbox") << QString::fromStdString(pdf) << QStringLiteral("-");
    const QString html = QString::fromUtf8(run(QStringLiteral("pdftotext"), arguments));
    static const QRegularExpression word(QStringLiteral(
        R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
    std::vector<PdfWord> words;
    for (QRegularExpressionMatchIterator it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // The text is the fifth capture but the first field; the four coordinates follow in the
        // order of the pattern.
        words.push_back(PdfWord{m.captured(5), m.captured(1).toDouble(), m.captured(2).toDouble(),
                                m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

QImage pdfImage(const std::string& pdf, int page, int dpi) {
    // The directory and the picture in it vanish on return, so the image is loaded into memory
    // before that.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    QStringList arguments = pageRange(page);
    // With -singlefile the tool adds no page number to the prefix, so the file is simply
    // "page.png".
    arguments << QStringLiteral("-r") << QString::number(dpi) << QStringLiteral("-png") << QStringLiteral("-singlefile")
              << QString::fromStdString(pdf) << prefix;
    run(QStringLiteral("pdftoppm"), arguments);
    // If the tool failed there is no file to load and the result is a null image of size 0 by 0.
    return QImage(prefix + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

} // namespace znl::testing
