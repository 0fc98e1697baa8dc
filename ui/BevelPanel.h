#pragma once
// A panel with an outer and an inner bevel, each raised, lowered or absent,
// one pixel wide, as the editor's panels are drawn.

#include <QFrame>

namespace brellix::ui {

class BevelPanel : public QFrame {
    Q_OBJECT

public:
    enum class Bevel { None, Raised, Lowered };

    BevelPanel(const QString& name, const QRect& geometry, Bevel outer, Bevel inner, QWidget* parent);

    Bevel OuterBevel() const { return outer_; }
    Bevel InnerBevel() const { return inner_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Bevel outer_;
    Bevel inner_;
};

}  // namespace brellix::ui
