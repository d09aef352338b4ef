// The viewer program "zanola".
#include "viewer/shell/viewer_start.h"

int main(int argc, char** argv) { return znl::runViewer(argc, argv); }
