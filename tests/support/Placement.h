#pragma once
#include <QWidget>
#include <initializer_list>

// A control's expected place in twips, found by its object name.
struct Place {
    const char* name;
    int left, top, width, height;
};

// Checks that each named control of the window stands at its place.
void expectPlaces(QWidget* window, std::initializer_list<Place> places);
