#pragma once
// The Problems dock's choice of the profile whose rules the check applies
// besides the readers' own, remembered in the settings store for the next start.

#include <QComboBox>

#include "tiff/facts/check/Profile.h"

namespace brellix::ui {

class ProfileChoice : public QComboBox {
    Q_OBJECT

public:
    // Comes up with the profile chosen last (readers when none was).
    explicit ProfileChoice(QWidget* parent = nullptr);

    // The profile chosen; Readers for the readers' rules alone.
    Profile Chosen() const;

signals:
    // The user chose another profile; it is remembered already.
    void ProfileChosen(Profile profile);
};

}  // namespace brellix::ui
