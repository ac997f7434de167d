#include "formats/LogReaders.h"

// The text readers arrive with the file interchange work; until then a text
// log loads no QSOs.
namespace hanto {

void readWinTextLog(CHantoDoc&, std::string_view, LoadMode) {}
void readDosTextLog(CHantoDoc&, std::string_view, int, LoadMode) {}
void readCabrilloLog(CHantoDoc&, std::string_view, LoadMode) {}

} // namespace hanto
