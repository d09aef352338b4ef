// The result list of a session as the grep dialog's list box shows it.
#pragma once

#include "grep/result_list.h"

#include <QAbstractListModel>
#include <QSize>

namespace znl::grep {

/// Shows the lines of a `ResultList` without copying them. The list is appended to by the walk;
/// the model reports new rows only when told (`showArrived`), all of them in one insertion, so
/// that Qt always sees rows appear between its begin and end calls and a list that grows by
/// thousands of lines is laid out once per batch, not once per line.
class ResultModel : public QAbstractListModel {
public:
    /// The role of a line's item value.
    static constexpr int kItemRole = Qt::UserRole;

    explicit ResultModel(const ResultList& results, QObject* parent = nullptr)
        : QAbstractListModel(parent), results_(results), shown_(static_cast<int>(results.size())) {}

    /// A row shows at most this many bytes of its line: no one reads further across a list, and
    /// laying out a line of millions of characters would stall the window.
    static constexpr std::size_t kShownBytes = 4096;

    /// Every row is this wide, so the list scrolls across that far whatever the lines hold.
    void setRowSize(QSize size) { rowSize_ = size; }

    /// Reports every line the list holds beyond the rows shown so far; false when there was none.
    bool showArrived();
    bool allShown() const { return static_cast<std::size_t>(shown_) == results_.size(); }
    void cleared();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const ResultList& results_;
    int shown_;
    QSize rowSize_;
};

} // namespace znl::grep
