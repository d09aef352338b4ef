// Rows of the result list for the list box: text, item value and the fixed row size.
#include "grep/result_model.h"

#include "platform/gui/qt_text.h"

namespace znl::grep {

void ResultModel::lineAdded(std::size_t index) {
    const int row = static_cast<int>(index);
    // The constructor already counts the lines the list held then, so announcing one of those
    // again must not insert a second row.
    if (row < shown_)
        return;
    // Covers every line not yet announced: with `shown_` at 3 and index 5, rows 3 to 5 appear
    // together.
    beginInsertRows(QModelIndex(), shown_, row);
    shown_ = row + 1;
    endInsertRows();
}

void ResultModel::cleared() {
    beginResetModel();
    shown_ = 0;
    endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_; }

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    // Bounded by `shown_` rather than the list's size, since the list may already hold a line Qt
    // has not been told about.
    if (!index.isValid() || index.row() >= shown_)
        return {};
    const ResultLine& line = results_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return toQString(line.text);
    case Qt::SizeHintRole:
        return rowSize_.isValid() ? QVariant(rowSize_) : QVariant();
    case kItemRole:
        return QVariant::fromValue(static_cast<qlonglong>(line.item));
    default:
        return {};
    }
}

} // namespace znl::grep
