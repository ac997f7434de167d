#pragma once
// Small builders of QSO records for the contest and sort tests.
#include "log/CQso.h"

// Tests name only the fields that matter with designated initializers; the rest
// keep their defaults on purpose.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

#include <memory>
#include <string>

namespace hanto::test {

struct QsoSpec {
    std::string call = "JA1ABC";
    int band = 2;           // 7 MHz
    int mode = 0;           // CW
    std::string rcvd = "10H";
    std::string multi1 = "10";
    int newMulti1 = 0;
    int points = 1;
    std::int64_t time = 1131000000;
    int power = 3;
    std::string op;
    std::string memo;
    int tx = 0;
};

inline std::unique_ptr<CQso> makeQso(const QsoSpec& s)
{
    return std::make_unique<CQso>(s.time, s.call, 599, "13H", 599, s.rcvd, s.multi1, s.newMulti1,
                                  "", 0, s.band, s.mode, s.power, s.points, s.tx, s.op, s.memo);
}

} // namespace hanto::test
