#pragma once
// Helpers for GoogleTest tables: a readable name for each row (the row's `name`
// with every character GoogleTest does not take as '_'), and the C locale for
// test programs that compare number texts.
#include <QLocale>
#include <cctype>
#include <gtest/gtest.h>
#include <string>

namespace tw::test {

struct RowName {
    template <typename Info>
    std::string operator()(const Info& info) const
    {
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    }
};

class CLocaleEnvironment : public ::testing::Environment {
public:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
};

}  // namespace tw::test
