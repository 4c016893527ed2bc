// The About, Contribute and Help windows: About shows the program, its build and libraries and the notices of the
// version check; at start it shows for three seconds, or Contribute shows instead when wanted.

#include "app/AppContext.h"
#include "app/features/Feature.h"
#include "online/Unpacker.h"
#include "online/UpdateNotices.h"
#include "online/widgets/AboutWindow.h"
#include "online/widgets/HelpWindow.h"
#include "platform/Opener.h"

#include <Qsci/qsciglobal.h>

#include <QUrl>

#include <gnu/libc-version.h>

namespace {

// Owns the About, Contribute and Help windows, each made on first use and then reused.
class AboutFeature : public Feature {
public:
    explicit AboutFeature(FeatureHost& host) : host_(host)
    {
        // The start-up About window closes itself after a three-second countdown.
        host.startup.showAbout += [this] { about()->showWithCountdown(3); };
        host.startup.showContribute += [this] { showContribute(); };
        // Before About exists there is nothing to refresh; about() fills the notices when it
        // builds the window.
        host.updatesChanged += [this] {
            if (about_)
                refreshNotices();
        };
    }

    CommandTable commands() override
    {
        return {
            {QStringLiteral("help.about"),
             [this] {
                 about()->show();
                 about()->raise();
             }},
            {QStringLiteral("help.contribute"), [this] { showContribute(); }},
            {QStringLiteral("help.help"), [this] { showHelp(); }},
        };
    }

    // The windows are made again, in the new language, the next time they are shown.
    void languageChanged() override
    {
        // Only hidden windows are dropped; a visible one keeps its old language until it is hidden
        // and the language changes again. The Help window is never dropped.
        dropHidden(about_);
        dropHidden(contribute_);
    }

private:
    // deleteLater leaves the deletion to the event loop; clearing the pointer makes the next
    // request build a fresh window.
    template <typename Window>
    static void dropHidden(Window*& window)
    {
        if (window && !window->isVisible()) {
            window->deleteLater();
            window = nullptr;
        }
    }

    // The English text is ignored; every caption line is answered from the current language.
    CaptionText captionText() const
    {
        return [this](int line, const char*) { return host_.context.language.GetLangString(line); };
    }

    // The content is read once, when the window is built; later identity changes show only after
    // the window is made again.
    AboutWindow* about()
    {
        if (about_)
            return about_;
        const AppIdentity& me = host_.context.identity;
        AboutWindow::Content c;
        c.program = QStringLiteral("Mervalind %1bit v%2").arg(me.BITAPPLICATION).arg(VersionToDottedStr(me.VERSION));
        c.releaseName = me.VERSIONNAME;
        // The compiler name comes from predefined macros, with a plain wording for other
        // compilers.
        c.build = QStringLiteral("Built %1 with %2")
                      .arg(QStringLiteral(__DATE__),
#if defined(__clang__)
                           QStringLiteral("Clang " __clang_version__)
#elif defined(__GNUC__)
                           QStringLiteral("GCC " __VERSION__)
#else
                           QStringLiteral("a C++20 compiler")
#endif
                      );
        c.maker = me.MAKER;
        c.webAddress = me.WEBADDRESS;
        // Name, version and licence per row: the Qt and C library versions are asked at run time,
        // the QScintilla version is fixed when compiling.
        c.libraries = {
            {QStringLiteral("Qt"), QString::fromLatin1(qVersion()), QStringLiteral("LGPL-3.0")},
            {QStringLiteral("QScintilla"), QStringLiteral(QSCINTILLA_VERSION_STR), QStringLiteral("GPL-3.0")},
            {QStringLiteral("Hunspell"), QStringLiteral("1.7"), QStringLiteral("MPL-1.1 / GPL-2.0 / LGPL-2.1")},
            {QStringLiteral("libarchive"), archiveLibraryVersion(), QStringLiteral("BSD-2-Clause")},
            {QStringLiteral("GNU C Library (iconv)"), QString::fromLatin1(gnu_get_libc_version()),
             QStringLiteral("LGPL-2.1")},
        };
        about_ = new AboutWindow(c, captionText(), host_.parent);
        // Without an update state the link is empty and open() does nothing.
        about_->releaseCandidateClicked = [this] {
            open(host_.updates ? host_.updates->DOWNLOADUPDATEURLRC : QString());
        };
        about_->libraryClicked = [this] { open(host_.updates ? host_.updates->DOWNLOADUPDATEURLLIB : QString()); };
        refreshNotices();
        return about_;
    }

    // An empty text is passed when the state is missing or nothing newer was found.
    void refreshNotices()
    {
        const UpdateState* s = host_.updates;
        about_->setReleaseCandidateNotice(s && s->releaseCandidateFound()
                                              ? QStringLiteral("Available Mervalind Update ") +
                                                    VersionToStr(s->RCVERSION) + QStringLiteral(" RC")
                                              : QString());
        about_->setLibraryNotice(s && s->libraryUpdateFound()
                                     ? QStringLiteral("Script library v%1 available. Download here.")
                                           .arg(VersionToDottedStr(s->VERSIONLIBNEWER))
                                     : QString());
    }

    // Ticking the window's start switch writes CONTRIBUTEONSTART and applies the store's saving
    // rule immediately.
    void showContribute()
    {
        if (!contribute_) {
            contribute_ = new ContributeWindow(host_.context.identity.WEBADDRESS, captionText(),
                                               host_.context.settings().CONTRIBUTEONSTART, host_.parent);
            contribute_->showAtStartChanged = [this](bool on) {
                host_.context.settings().CONTRIBUTEONSTART = on;
                host_.context.store->applySavingRule();
            };
        }
        contribute_->show();
        contribute_->raise();
    }

    void showHelp()
    {
        if (!help_)
            help_ =
                new HelpWindow(host_.context.folder(QStringLiteral("help")) + QStringLiteral("guide.md"), host_.parent);
        help_->show();
        help_->raise();
    }

    // An empty link is ignored rather than opened.
    void open(const QString& link)
    {
        if (!link.isEmpty())
            host_.opener.openUrl(QUrl(link));
    }

    FeatureHost& host_;
    AboutWindow* about_ = nullptr;
    ContributeWindow* contribute_ = nullptr;
    HelpWindow* help_ = nullptr;
};

}  // namespace

std::unique_ptr<Feature> makeAboutFeature(FeatureHost& host)
{
    return std::make_unique<AboutFeature>(host);
}
