// Save the drawing.
#include "board/form3.h"
#include "board/messages.h"
#include "platform/forms/picture_file.h"
#include "platform/forms/runtime_error.h"

void Form3::Image1_DblClick() {
    dlgOpen.setFilter("Bitmap Files (*.bmp)|*.bmp");
    dlgOpen.setFilterIndex(2);
    dlgOpen.setFlags(forms::cdlOFNHideReadOnly);
    dlgOpen.setFileName("");

    dlgOpen.ShowSave();

    if (dlgOpen.FileName() == "") return;

    pic.setPicture(pic.Image());

    // A failed write is told, and the drawing stays on the board.
    try {
        forms::SavePicture(pic.Picture(), dlgOpen.FileName());
    } catch (const forms::RuntimeError& e) {
        board::ShowProblem(QStringLiteral("The drawing was not saved.\n\n%1")
                               .arg(QString::fromStdString(e.Detail())));
    }
}
