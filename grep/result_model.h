// The result list of a session as the grep dialog's list box shows it.
#pragma once

#include "grep/result_list.h"

#include <QAbstractListModel>
#include <QSize>

namespace znl::grep {

/// Shows the lines of a `ResultList` without copying them. The list is appended to by the walk;
/// the model learns of each line through `lineAdded` and reports rows only once told, so that Qt
/// always sees a row appear between its begin and end calls.
class ResultModel : public QAbstractListModel {
public:
    /// The role of a line's item value.
    static constexpr int kItemRole = Qt::UserRole;

    explicit ResultModel(const ResultList& results, QObject* parent = nullptr)
        : QAbstractListModel(parent), results_(results), shown_(static_cast<int>(results.size())) {}

    /// Every row is this wide, so the list scrolls across that far whatever the lines hold.
    void setRowSize(QSize size) { rowSize_ = size; }

    void lineAdded(std::size_t index);
    void cleared();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    const ResultList& results_;
    int shown_;
    QSize rowSize_;
};

} // namespace znl::grep
