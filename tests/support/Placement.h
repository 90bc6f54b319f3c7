#pragma once
#include <QString>
#include <QWidget>
#include <initializer_list>

// A control's expected place in twips, found by its object name.
struct Place {
    QString name;
    int left, top, width, height;
};

// Checks that each named control of the window stands at its place.
void expectPlaces(QWidget* window, std::initializer_list<Place> places);
