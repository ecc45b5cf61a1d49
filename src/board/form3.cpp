/*
 * Builds the board in two steps: design() places and dresses the controls that the class declares,
 * and bindEvents() then ties their events to the form's handlers. The order counts for the
 * swatches, since design() creates the elements of lon and bindEvents() gives a click handler to
 * those it finds. Swatches and icons are laid out from small local tables that loops apply, and
 * the icon pictures come from builtIns_.
 */
#include "board/form3.h"

#include "board/pictures.h"

using forms::MousePointer;

Form3::Form3() {
    design();
    bindEvents();
}

// The board as designed: places and sizes in twips from the container's
// client area, colours 0x00BBGGRR.
void Form3::design() {
    setCaption(QString::fromUtf8("برنامج فورتاني  للشروحات"));
    setPicture(board::MakeBackground());
    setIcon(builtIns_.get(board::BuiltIn::PushPin));
    setClientSize(17145, 8595);

    Command1.Move(18240, 120);
    Command1.setWidth(615);
    Command1.setHeight(615);
    Command1.setCaption("Command1");
    Command1.setTabIndex(13);

    pic2.Move(120, 9240);
    pic2.setWidth(19095);
    pic2.setHeight(8292);
    pic2.setBackColor(0x00FFFFFF);
    pic2.setVisible(false);
    pic2.setAutoRedraw(true);
    pic2.setDrawWidth(5);
    pic2.setAutoSize(true);
    pic2.setScaleMode(forms::vbTwips);
    pic2.setTabIndex(2);

    Image4.Move(0, 0);
    Image4.setWidth(720);
    Image4.setHeight(696);
    Image4.setPicture(builtIns_.get(board::BuiltIn::Eraser));
    Image4.setStretch(true);
    Image4.setDragIcon(builtIns_.get(board::BuiltIn::Crayon));
    Image5.Move(8160, -120);
    Image5.setWidth(600);
    Image5.setHeight(576);
    Image5.setPicture(builtIns_.get(board::BuiltIn::Close));
    Image5.setStretch(true);

    struct Swatch {
        std::int16_t index;
        forms::Container* container;
        float left, top, width, height;
        forms::OLE_COLOR color;
    };
    // These sit inside pic2, which starts hidden, and repeat the column's five colours. With blue
    // in the high byte, 0x00FF0000 is blue and 0x000000C0 a dark red.
    const Swatch hidden[] = {
        {9, &pic2, 5760, 0, 492, 372, 0x00FFFFFF}, {8, &pic2, 5160, 0, 492, 372, 0x00FF0000},
        {7, &pic2, 4560, 0, 492, 372, 0x00000000}, {6, &pic2, 3960, 0, 492, 372, 0x000000C0},
        {5, &pic2, 3360, 0, 492, 372, 0x0000C0C0},
    };
    // Index 0 carries a rule: pic_MouseMove draws its wide stroke when the fill colour equals this
    // element's colour. Indexes do not follow the screen order: 2 at 4080 lies above 1 at 4560.
    const Swatch column[] = {
        {0, this, 1320, 3600, 495, 375, 0x00FFFFFF}, {1, this, 1320, 4560, 495, 375, 0x00FF0000},
        {2, this, 1320, 4080, 495, 375, 0x00000000}, {3, this, 1320, 5040, 495, 375, 0x000000C0},
        {4, this, 1320, 5520, 495, 375, 0x0000C0C0},
    };
    auto addSwatch = [this](const Swatch& s) {
        forms::Label& label = lon.add(s.index, s.container);
        label.Move(s.left, s.top);
        label.setWidth(s.width);
        label.setHeight(s.height);
        label.setBackColor(s.color);
        label.setBorderStyle(1);
    };
    for (const Swatch& s : hidden) addSwatch(s);

    // A staging box that starts hidden: OpenPictureFile puts the loaded picture here, and
    // RedrawPic is given it back as the source to paint.
    Picturex.Move(360, 7440);
    Picturex.setWidth(18765);
    Picturex.setHeight(7080);
    Picturex.setBackColor(forms::SystemWindow);
    Picturex.setForeColor(forms::SystemWindowText);
    Picturex.setVisible(false);
    Picturex.setAutoRedraw(true);
    Picturex.setAutoSize(true);
    Picturex.setScaleMode(forms::vbTwips);
    Picturex.setTabIndex(1);

    pic.Move(2640, 1200);
    pic.setWidth(17775);
    pic.setHeight(11055);
    pic.setBackColor(0x00FFFFFF);
    pic.setVisible(false);
    pic.setAutoRedraw(true);
    pic.setDrawWidth(5);
    // FillColor acts as the pen: lon_Click changes it and pic_MouseMove draws with it, so drawing
    // starts in black.
    pic.setFillColor(0);
    pic.setScaleMode(forms::vbTwips);
    pic.setTabIndex(0);

    // Only the initial place: Image7_Click sets another before it shows the panel.
    Frame1.Move(0, 720);
    Frame1.setWidth(5415);
    Frame1.setHeight(975);
    Frame1.setCaption(QString(30, ' ') + QString::fromUtf8("استخدم الاسهم للتحريك") + QString(4, ' '));
    Frame1.setVisible(false);
    Frame1.setMousePointer(MousePointer::NoDrop);

    Text1.Move(360, 240);
    Text1.setWidth(4695);
    Text1.setHeight(615);
    Text1.setText({});
    Text1.setTabIndex(17);

    // The two bars start hidden but hold the panel's position: Text1_KeyDown steps them, and their
    // Change handlers move Frame1.
    vx.Move(3720, 0);
    vx.setWidth(1335);
    vx.setHeight(135);
    vx.setVisible(false);
    vx.setMax(100);
    vx.setTabIndex(16);
    vy.Move(5280, -120);
    vy.setWidth(135);
    vy.setHeight(975);
    vy.setVisible(false);
    vy.setMax(100);
    vy.setTabIndex(15);

    struct Icon {
        forms::ImageControl* image;
        float left, top, width, height;
        board::BuiltIn picture;
    };
    // The first two rows are children of Frame1, so their places count from its corner; the other
    // five count from the form's.
    const Icon icons[] = {
        {&Image9, 120, 240, 240, 210, board::BuiltIn::PushPin},
        {&Image8, 5040, 240, 240, 210, board::BuiltIn::Close},
        {&Image7, 1320, 3000, 600, 570, board::BuiltIn::LetterA},
        {&Image1, 1320, 1680, 600, 570, board::BuiltIn::Floppy},
        {&Image6, 1320, 1080, 600, 570, board::BuiltIn::Landscape},
        {&Image3, 1200, 2280, 720, 690, board::BuiltIn::Eraser},
        {&Image2, 1320, 480, 600, 570, board::BuiltIn::Camera},
    };
    for (const Icon& icon : icons) {
        icon.image->Move(icon.left, icon.top);
        icon.image->setWidth(icon.width);
        icon.image->setHeight(icon.height);
        icon.image->setPicture(builtIns_.get(icon.picture));
        icon.image->setStretch(true);
    }
    Image3.setDragIcon(builtIns_.get(board::BuiltIn::Crayon));

    for (const Swatch& s : column) addSwatch(s);

    // Listed by rising TabIndex as set above, from pic's 0 to Text1's 17; keep the two in step.
    forms::ApplyTabOrder({&pic, &Picturex, &pic2, &Command1, &vy, &vx, &Text1});
    Command1.widget()->setFocus();
}

// The lambdas capture this, and are held by the form itself or by its member controls, so they do
// not outlive the object they point to.
void Form3::bindEvents() {
    Load = [this] { Form_Load(); };
    Resize = [this] { Form_Resize(); };

    Image3.Click = [this] { Image3_Click(); };
    lon.forEach([this](std::int16_t index, forms::Label& label) {
        // The index is captured by value, so each swatch still knows its own number when it is
        // clicked later.
        label.Click = [this, index] { lon_Click(index); };
    });
    pic.MouseMove = [this](auto b, auto s, auto x, auto y) { pic_MouseMove(b, s, x, y); };
    pic.MouseDown = [this](auto b, auto s, auto x, auto y) { pic_MouseDown(b, s, x, y); };
    pic.MouseUp = [this](auto b, auto s, auto x, auto y) { pic_MouseUp(b, s, x, y); };

    Image2.Click = [this] { Image2_Click(); };

    Image7.Click = [this] { Image7_Click(); };
    Image8.Click = [this] { Image8_Click(); };
    Image9.MouseDown = [this](auto b, auto s, auto x, auto y) { Image9_MouseDown(b, s, x, y); };
    // The parameters are spelled out as references: auto would deduce copies, and the handler
    // would then work on those instead of the event's own values.
    Text1.KeyDown = [this](std::int16_t& code, std::int16_t& shift) { Text1_KeyDown(code, shift); };
    vx.Change = [this] { vx_Change(); };
    vy.Change = [this] { vy_Change(); };
    Frame1.MouseDown = [this](auto b, auto s, auto x, auto y) { Frame1_MouseDown(b, s, x, y); };
    Frame1.MouseMove = [this](auto b, auto s, auto x, auto y) { Frame1_MouseMove(b, s, x, y); };

    Image6.DblClick = [this] { Image6_DblClick(); };
    Image1.DblClick = [this] { Image1_DblClick(); };
}
