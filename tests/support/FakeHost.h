/*
 * Gives the windows under test a main host that becomes current when constructed. Its window is a
 * plain member widget, and its position answers fixed values. Each call a window makes is recorded
 * in a public field, such as a counter of rebuilds and reloads, for the test to read afterwards.
 */
#pragma once
#include "platform/ui/MainHost.h"
#include <QWidget>

// Stands in for the main window when a test drives another window alone.
class FakeHost : public ui::MainHost {
public:
    FakeHost();
    ~FakeHost() override;
    QWidget* window() override { return &widget; }
    int left() const override { return leftTw; }
    int top() const override { return topTw; }
    QString currentTab() const override { return tab; }
    void setMainEnabled(bool enabled) override { this->enabled = enabled; }
    void rebuildTotals() override { ++totalsRebuilds; }
    void reload(bool show) override { ++reloads; reloadShown = show; }

    QWidget widget;
    int leftTw = 1500;
    int topTw = 1200;
    QString tab;
    bool enabled = false;
    int totalsRebuilds = 0;
    int reloads = 0;
    bool reloadShown = false;
};
