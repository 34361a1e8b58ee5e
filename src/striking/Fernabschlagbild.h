#pragma once

#include <QWidget>

// The remote-strike window's illustration, painted: a loft with its strike clock at home, a
// pigeon on its way, and the line to the race office's server.
class Fernabschlagbild : public QWidget
{
public:
    explicit Fernabschlagbild(QWidget* eltern);

protected:
    void paintEvent(QPaintEvent* ereignis) override;
};
