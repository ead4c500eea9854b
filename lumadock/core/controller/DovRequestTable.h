#pragma once

#include "config/RestfulConfig.h"
#include "controller/DovControlTypes.h"

#include <QString>
#include <vector>

class DovReply;

// What the program does with each request type of the account-and-screen service, one row a
// type: the part of the controller whose flow takes its answers, what of an answer is logged,
// bounded and handed to the asker, and what its failure reports. A new type is its
// enumerator and URL (DovRequestTypes), a row here and the method that sends it; nothing else
// goes by the enumerators' values. Fixed tables; any thread.
class DovRequestTable
{
public:
    // The part of the controller that takes a type's answers.
    enum ePart { ePart_Session, ePart_Screens, ePart_Conference };

    // The parts of an answer a type reads, and whose fields are bounded: the top level (code,
    // description, token and the like) always, the member objects as the type names them.
    enum eFields {
        eFields_Top = 1,
        eFields_User = 2,
        eFields_Screen = 4,
        eFields_Version = 8,
    };

    struct Row
    {
        RestfulConfig::eFuncType type;
        ePart part;
        int fields; // eFields
        // The answer's code goes to the debug log.
        bool logsCode;
        // What signal_DovError reports for a refusal and for an answer that is not valid;
        // 0 for nothing.
        DovControlTypes::eDovError refused;
        DovControlTypes::eDovError invalid;
        // A screen lookup: the codes for "no such screen" report eDovError_ScreenNameNotExist.
        bool looksUpScreen;
        // The key of the answer whose text the asker gets with the outcome; null for none.
        const char* value;
    };

    static const std::vector<Row>& rows();
    // The row of a type; null for a value no row has.
    static const Row* row(RestfulConfig::eFuncType type);

    // The first field of an answer, among those the row reads, that is longer than the
    // program keeps, as "object/key (n characters)"; empty when every field fits.
    static QString overlongField(const Row& row, const DovReply& reply);
    // What signal_DovError reports for a failed answer of the row's type: refused (with its
    // code) or not valid.
    static DovControlTypes::eDovError failureError(const Row& row, bool refused,
                                                   const QString& code);
};
