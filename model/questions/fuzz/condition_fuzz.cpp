// Evaluates arbitrary text as a scoring expression against a fixed set of
// answers.
#include "model/questions/condition_evaluator.h"
#include "model/questions/result_qa.h"
#include "tests/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Built once for every run: eleven records with idents "1" to "11", where the record whose
    // value is "0" is marked unanswered.
    static const CResultQA answers = [] {
        CResultQA result(QStringLiteral("Q"), 1);
        const char* values[] = {"1", "0", "1", "abc", "10.5", "", "2", "Hello World", "a\"b", "9,5", "-3e2"};
        int n = 0;
        for (const char* v : values) {
            result.AddRec(CResultRec(QString::number(++n), QString::fromUtf8(v)));
            if (QByteArrayView(v) == "0")
                result.records.back()->answered = false;
        }
        return result;
    }();
    FuzzInput::DropMessages();
    CConditionEvaluator evaluator;
    // The parity of the input length picks whether messages are shown, so both paths get
    // exercised.
    evaluator.SetShowMessages(size % 2 == 0);
    evaluator.SetText(QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    // CConditionError is an expected result of bad text and is swallowed; any other exception
    // escapes and fails the run.
    try {
        evaluator.Evaluate(answers);
    } catch (const CConditionError&) {
    }
    return 0;
}
