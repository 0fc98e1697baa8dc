#pragma once
// The numbers of the 29 pictures of the image list shared by the toolbar and
// the main menu. Numbers no command uses keep a plain page picture.

namespace brellix::ui {

enum PictureIndex : int {
    kOpenButtonPicture = 0,
    kSavePicture = 1,
    kMailPicture = 4,
    kPrintPicture = 5,
    kInternetPicture = 8,
    kExportPicture = 9,
    kViewerPicture = 10,
    kPreviousPicture = 11,
    kNextPicture = 12,
    kPreviousGreyPicture = 13,
    kNextGreyPicture = 14,
    kEditPicture = 16,
    kEditGreyPicture = 17,
    kCalculatorPicture = 18,
    kHexPicture = 19,
    kDecimalPicture = 20,
    kInfoPicture = 22,
    kOpenMenuPicture = 24,
    kAboutPicture = 25,
    kExitPicture = 26,
    kSplitPicture = 27,
    kCombinePicture = 28,
    kPictureCount = 29,
};

}  // namespace brellix::ui
