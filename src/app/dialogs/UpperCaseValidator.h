#pragma once
#include <QValidator>

// Upper-cases what is typed, pasted or set, so the edit never holds lower case.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& pos) const override
    {
        input = input.toUpper();
        pos = qMin(pos, int(input.size()));
        return Acceptable;
    }
};
