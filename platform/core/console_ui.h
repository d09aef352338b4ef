// A `Ui` for command-line tools: boxes go to standard error as "caption: text".
#pragma once

#include "platform/core/ui.h"

#include <cstdio>
#include <functional>

namespace znl {

class ZNL_PLATFORM_API ConsoleUi : public Ui {
public:
    /// Chooses the answer to a question; the default answers No (or Cancel when there is one).
    using Answerer = std::function<BoxAnswer(const MessageBoxRequest&)>;

    explicit ConsoleUi(std::FILE* out = stderr, Answerer answerer = {});

    BoxAnswer messageBox(const MessageBoxRequest& request) override;
    void beep() override {}
    void setWaitCursor(bool) override {}
    void setBackgroundCursor(bool) override {}
    bool keyPressed(int) override { return false; }
    void yield() override {}

    static BoxAnswer defaultAnswer(const MessageBoxRequest& request);

private:
    std::FILE* out_;
    Answerer answerer_;
};

} // namespace znl
