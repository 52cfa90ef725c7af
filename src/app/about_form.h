#pragma once

#include <QWidget>

class QLabel;

namespace kb {

// The About box: a banner and five lines about the author. It is created hidden, placed at the
// screen's top-left corner, and closing it only hides it, so it can be shown again at will.
class TAboutForm final : public QWidget {
    Q_OBJECT
public:
    TAboutForm();
    ~TAboutForm() override;

    QLabel* La_Name1 = nullptr;
    QLabel* La_Place1 = nullptr;
    QLabel* La_Date1 = nullptr;
    QLabel* La_Occupation1 = nullptr;
    QLabel* La_Hobby1 = nullptr;
    QLabel* Im_Foto = nullptr;
    QLabel* La_Name2 = nullptr;
    QLabel* La_Place2 = nullptr;
    QLabel* La_Date2 = nullptr;
    QLabel* La_Occupation2 = nullptr;
    QLabel* La_Hobby2 = nullptr;
    QWidget* Bevel_Foto = nullptr;
};

} // namespace kb
