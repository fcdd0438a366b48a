/*
 * Turns one grammar finding into the message the user reads, through catalogue keys in the
 * interface language. Some messages fill in the finding's detail.
 */
#include "problemtext.h"

#include "catalogue.h"

QString problemText(const Grammar::Finding &finding)
{
    using Grammar::Problem;
    const auto text = [](const char *key) { return Catalogue::text(key); };
    switch (finding.problem) {
    case Problem::UnclosedHead: return text("MarkupUnclosedHead");
    case Problem::UnknownTag:
        // With a detail, the message offers it as the likely intended tag.
        return finding.detail.isEmpty() ? text("MarkupUnknownTag")
                                        : text("MarkupUnknownTagMaybe").arg(finding.detail);
    case Problem::ContentUnclosed: return text("MarkupContentUnclosed");
    // The detail is put into the message's placeholder.
    case Problem::ContentRunsOver: return text("MarkupContentRunsOver").arg(finding.detail);
    case Problem::StrayCaret: return text("MarkupStrayCaret");
    case Problem::RunValues: return text("MarkupRunValues");
    case Problem::RunType: return text("MarkupRunType");
    case Problem::RunDirection: return text("MarkupRunDirection");
    case Problem::RunDuration: return text("MarkupRunDuration");
    case Problem::Color: return text("MarkupColor");
    case Problem::LoneColor: return text("MarkupLoneColor");
    case Problem::LineFormat: return text("MarkupLineFormat");
    case Problem::NoId: return text("MarkupNoId");
    case Problem::IdNotNumber: return text("MarkupIdNotNumber");
    case Problem::Width: return text("MarkupWidth");
    case Problem::NoLogin: return text("MarkupNoLogin");
    case Problem::EmptyAddress: return text("MarkupEmptyAddress");
    case Problem::BlankInAddress: return text("MarkupBlankInAddress");
    case Problem::AddressScheme: return text("MarkupAddressScheme");
    }
    // Reached only for a value that matches no case, and gives an empty message.
    return {};
}
