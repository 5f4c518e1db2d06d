#pragma once

#include <filesystem>
#include <string>

namespace orlith::test {

// A certificate and its key as PEM files, and the certificate's SHA-256 fingerprint in
// the form Orlith stores ("AB:CD:...").
struct TCertificateFiles {
    std::filesystem::path Certificate;
    std::filesystem::path Key;
    std::string Fingerprint;
};

// Certificates made at test time with OpenSSL's library (EC P-256 keys, so fast): a test
// authority, which a test names as the trust store through SSL_CERT_FILE, and server
// certificates it signed or signed themselves. Every file lies in folder, readable by
// every user (the servers drop to an unprivileged one).
class TTestCertificates {
public:
    // Empty Error() when everything was made.
    explicit TTestCertificates(const std::filesystem::path& folder);

    const std::string& Error() const { return Failure; }
    // The authority's certificate: the trust store of the tests.
    const std::filesystem::path& AuthorityFile() const { return Authority.Certificate; }

    // Signed by the authority for 127.0.0.1 and localhost, valid now.
    const TCertificateFiles& Trusted() const { return Good; }
    // Signed by itself for 127.0.0.1 and localhost.
    const TCertificateFiles& SelfSigned() const { return Self; }
    // Signed by the authority for another host only.
    const TCertificateFiles& OtherHost() const { return Other; }
    // Signed by the authority for 127.0.0.1 and localhost, expired yesterday.
    const TCertificateFiles& Expired() const { return Old; }

private:
    std::string Failure;
    TCertificateFiles Authority, Good, Self, Other, Old;
};

// Sets SSL_CERT_FILE (and an empty SSL_CERT_DIR, so the system's authorities stay out) for
// its lifetime, and puts the old values back after.
class TTrustStore {
public:
    explicit TTrustStore(const std::filesystem::path& certificateFile);
    ~TTrustStore();
    TTrustStore(const TTrustStore&) = delete;
    TTrustStore& operator=(const TTrustStore&) = delete;

private:
    struct TSaved {
        bool Set = false;
        std::string Value;
    };
    TSaved File, Dir;
    std::filesystem::path EmptyDir;
};

}  // namespace orlith::test
