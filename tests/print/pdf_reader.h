// Reads printed PDF files back with the poppler tools: page count, text, word boxes and pixels.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace znl::testing {

/// A word on a page, in points from the page's top left corner.
struct PdfWord {
    QString text;
    double xMin, yMin, xMax, yMax;
};

int pdfPageCount(const std::string& pdf);
/// The text of page `page` (from 1), or of every page for 0, in reading order.
QString pdfText(const std::string& pdf, int page = 0);
/// The words of page `page` with their boxes.
std::vector<PdfWord> pdfWords(const std::string& pdf, int page);
/// Page `page` rendered at `dpi` dots per inch.
QImage pdfImage(const std::string& pdf, int page, int dpi);

} // namespace znl::testing
