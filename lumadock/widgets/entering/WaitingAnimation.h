#pragma once

class QLabel;
class QWidget;

// The waiting pages' animation: a label playing the connecting animation for the life of
// the page.
QLabel* newWaitingAnimationLabel(QWidget* page);
