// The user interface of the preprocessing benchmarks: their inputs should show no box at all.
#pragma once

#include "platform/core/ui.h"

#include <cstdio>

namespace znl {

/// Counts the boxes a run shows, prints the first, and answers every question Yes.
class CountingUi : public Ui {
public:
    BoxAnswer messageBox(const MessageBoxRequest& request) override {
        if (boxes++ == 0)
            std::fprintf(stderr, "unexpected box: %s\n", request.text.c_str());
        return request.buttons == BoxButtons::Ok ? BoxAnswer::Ok : BoxAnswer::Yes;
    }
    void beep() override {}
    void setWaitCursor(bool) override {}
    void setBackgroundCursor(bool) override {}
    bool keyPressed(int) override { return false; }
    void yield() override {}
    int boxes = 0;
};

} // namespace znl
