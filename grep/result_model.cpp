// Rows of the result list for the list box: text, item value and the fixed row size.
#include "grep/result_model.h"

#include "platform/gui/qt_text.h"

namespace znl::grep {

namespace {

/// The first `limit` bytes of `text`, cut before a UTF-8 sequence rather than inside it.
std::string_view shownPart(const std::string& text, std::size_t limit) {
    if (text.size() <= limit)
        return text;
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return std::string_view(text).substr(0, cut);
}

} // namespace

bool ResultModel::showArrived() {
    const int last = static_cast<int>(results_.size()) - 1;
    if (last < shown_)
        return false;
    beginInsertRows(QModelIndex(), shown_, last);
    shown_ = last + 1;
    endInsertRows();
    return true;
}

void ResultModel::cleared() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= shown_)
        return {};
    const ResultLine& line = results_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: {
        const std::string_view shown = shownPart(line.text, kShownBytes);
        return shown.size() == line.text.size() ? toQString(line.text) : toQString(shown) + QStringLiteral(" \u2026");
    }
    case Qt::SizeHintRole:
        return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
    case kItemRole:
        return QVariant::fromValue(static_cast<qlonglong>(line.item));
    default:
        return {};
    }
}

} // namespace znl::grep
