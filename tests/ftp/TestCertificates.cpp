/*
 * Generates P-256 test certificates with OpenSSL and points OpenSSL's default trust lookup at
 * chosen files. TTestCertificates makes a self-signed authority and uses it to sign three
 * loopback-related server certificates: a valid one, one for another host name, and an expired
 * one. It also makes a self-signed loopback certificate. Each certificate is written as PEM .crt
 * and .key files with its SHA-256 fingerprint, and the first failure stops the chain and sets
 * Failure. TTrustStore saves SSL_CERT_FILE and SSL_CERT_DIR, points them at one certificate file
 * and a certificate-free directory for its lifetime, and restores them in its destructor.
 */
#include "ftp/TestCertificates.h"

#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace orlith::test {
namespace {

namespace fs = std::filesystem;

// Validity offsets are counted in seconds relative to the current time.
constexpr long kDay = 24 * 60 * 60;
// Subject alternative names in OpenSSL config syntax, covering both the address and the host name
// a test may use for the loopback server.
constexpr const char* kLocalNames = "IP:127.0.0.1, DNS:localhost";

struct TKeyFree {
    void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct TCertificateFree {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
using TKey = std::unique_ptr<EVP_PKEY, TKeyFree>;
using TCertificate = std::unique_ptr<X509, TCertificateFree>;

// A key and the certificate holding its public half. Both are freed by their deleters when the
// TMade is destroyed, including after a failed Make.
struct TMade {
    TKey Key;
    TCertificate Certificate;
};

// The defaults make a leaf certificate valid from one day ago until thirty days ahead.
struct TRequest {
    std::string CommonName;
    std::string AltNames;  // empty for the authority
    bool Authority = false;
    long ValidFrom = -kDay;  // seconds from now
    long ValidUntil = 30 * kDay;
};

bool AddExtension(X509* certificate, X509V3_CTX& context, int nid, const char* value) {
    // Builds the extension from its config-string form, such as "critical,CA:TRUE", using context
    // for lookups like keyid. It is appended at the end (-1), and the local copy is freed because
    // X509_add_ext stores its own.
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (extension == nullptr) return false;
    const bool added = X509_add_ext(certificate, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// Signed by issuer, or by itself when issuer is null.
bool Make(const TRequest& request, const TMade* issuer, TMade& made) {
    // A fresh key and certificate are made on every call. On any failure the function returns
    // false and leaves the partly built objects in made for their owner to free.
    made.Key.reset(EVP_EC_gen("P-256"));
    made.Certificate.reset(X509_new());
    X509* certificate = made.Certificate.get();
    if (!made.Key || certificate == nullptr) return false;
    unsigned char serial[16];
    if (RAND_bytes(serial, sizeof serial) != 1) return false;
    // Clearing the top bit keeps the 128-bit random serial positive when it is read as an integer.
    serial[0] &= 0x7F;
    BIGNUM* number = BN_bin2bn(serial, sizeof serial, nullptr);
    const bool serialSet =
        number != nullptr && BN_to_ASN1_INTEGER(number, X509_get_serialNumber(certificate));
    BN_free(number);
    // Version value 2 means X.509 v3, which the extensions below require. The validity bounds are
    // offsets from now, taken from the request.
    if (!serialSet || X509_set_version(certificate, 2) != 1 ||
        X509_gmtime_adj(X509_getm_notBefore(certificate), request.ValidFrom) == nullptr ||
        X509_gmtime_adj(X509_getm_notAfter(certificate), request.ValidUntil) == nullptr ||
        X509_set_pubkey(certificate, made.Key.get()) != 1)
        return false;
    X509_NAME* name = X509_get_subject_name(certificate);
    if (X509_NAME_add_entry_by_txt(name, "O", MBSTRING_ASC,
                                   reinterpret_cast<const unsigned char*>("Orlith tests"), -1, -1,
                                   0) != 1 ||
        X509_NAME_add_entry_by_txt(
            name, "CN", MBSTRING_ASC,
            reinterpret_cast<const unsigned char*>(request.CommonName.c_str()), -1, -1, 0) != 1)
        return false;
    // With no issuer, the certificate's own subject becomes its issuer name and its own key signs
    // it.
    X509* signer = issuer != nullptr ? issuer->Certificate.get() : certificate;
    EVP_PKEY* signingKey = issuer != nullptr ? issuer->Key.get() : made.Key.get();
    if (X509_set_issuer_name(certificate, X509_get_subject_name(signer)) != 1) return false;

    X509V3_CTX context;
    // The context names signer as issuer, so "keyid:always" reads the signer's subject key
    // identifier. For a self-signed certificate that identifier is the one added just before,
    // which is why the subject key identifier comes first.
    X509V3_set_ctx(&context, signer, certificate, nullptr, nullptr, 0);
    // As "openssl req -x509" makes a self-signed one: an authority of its own.
    const bool authority = request.Authority || issuer == nullptr;
    if (!AddExtension(certificate, context, NID_basic_constraints,
                      authority ? "critical,CA:TRUE" : "critical,CA:FALSE") ||
        !AddExtension(certificate, context, NID_subject_key_identifier, "hash") ||
        !AddExtension(certificate, context, NID_authority_key_identifier, "keyid:always") ||
        !AddExtension(certificate, context, NID_key_usage,
                      authority ? "critical,digitalSignature,keyCertSign,cRLSign"
                                : "critical,digitalSignature"))
        return false;
    // Only non-authority requests get serverAuth and alternative names, so the self-signed leaf
    // gets them even though it is marked CA:TRUE.
    if (!request.Authority) {
        if (!AddExtension(certificate, context, NID_ext_key_usage, "serverAuth") ||
            !AddExtension(certificate, context, NID_subject_alt_name, request.AltNames.c_str()))
            return false;
    }
    // X509_sign returns the signature length, so any positive result means success.
    return X509_sign(certificate, signingKey, EVP_sha256()) > 0;
}

std::string Fingerprint(const X509* certificate) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // An empty fingerprint tells Write that the digest failed.
    if (X509_digest(certificate, EVP_sha256(), digest, &length) != 1) return {};
    std::string text;
    char pair[4];
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte becomes two uppercase hex digits, with colons after the first, so the 32 bytes
        // of SHA-256 give 95 characters.
        std::snprintf(pair, sizeof pair, i == 0 ? "%02X" : ":%02X", digest[i]);
        text += pair;
    }
    return text;
}

bool Write(const TMade& made, const fs::path& folder, const std::string& name,
           TCertificateFiles& files) {
    files.Certificate = folder / (name + ".crt");
    files.Key = folder / (name + ".key");
    // The paths and fingerprint are filled in before any file is opened, so they are set even if
    // writing fails.
    files.Fingerprint = Fingerprint(made.Certificate.get());
    FILE* out = std::fopen(files.Certificate.c_str(), "w");
    if (out == nullptr) return false;
    bool written = PEM_write_X509(out, made.Certificate.get()) == 1;
    // The result of fclose is kept too, since buffered PEM data may only reach the disk there.
    // Once any step fails, written stays false.
    written = std::fclose(out) == 0 && written;
    out = std::fopen(files.Key.c_str(), "w");
    if (out == nullptr) return false;
    written =
        PEM_write_PrivateKey(out, made.Key.get(), nullptr, nullptr, 0, nullptr, nullptr) == 1 &&
        written;
    written = std::fclose(out) == 0 && written;
    ::chmod(files.Certificate.c_str(), 0644);
    ::chmod(files.Key.c_str(), 0644);  // test keys, for servers that drop to another user
    return written && !files.Fingerprint.empty();
}

}  // namespace

TTestCertificates::TTestCertificates(const fs::path& folder) {
    TMade authority, good, self, other, old;
    // The && chain stops at the first failure, so later files are never written. The authority
    // must exist before the three certificates it signs. The expired certificate was valid from
    // thirty days ago until one day ago.
    const bool made =
        Make({"Orlith test authority", "", true, -kDay, 30 * kDay}, nullptr, authority) &&
        Write(authority, folder, "authority", Authority) &&
        Make({"127.0.0.1", kLocalNames}, &authority, good) &&
        Write(good, folder, "trusted", Good) && Make({"127.0.0.1", kLocalNames}, nullptr, self) &&
        Write(self, folder, "self-signed", Self) &&
        Make({"other.example.org", "DNS:other.example.org"}, &authority, other) &&
        Write(other, folder, "other-host", Other) &&
        Make({"127.0.0.1", kLocalNames, false, -30 * kDay, -kDay}, &authority, old) &&
        Write(old, folder, "expired", Old);
    if (!made) Failure = "cannot make the test certificates in " + folder.string();
}

TTrustStore::TTrustStore(const fs::path& certificateFile) {
    // Records whether each variable was set, not just its value, so the destructor can unset one
    // that was absent instead of setting it to empty.
    const auto save = [](const char* name, TSaved& saved) {
        const char* value = std::getenv(name);
        saved.Set = value != nullptr;
        saved.Value = value != nullptr ? value : "";
    };
    save("SSL_CERT_FILE", File);
    save("SSL_CERT_DIR", Dir);
    // With SSL_CERT_DIR pointing at a directory that holds no authorities, code using OpenSSL's
    // default paths trusts only certificateFile. Errors creating the directory are ignored, and
    // the variable is set to the path anyway.
    EmptyDir = certificateFile.parent_path() / "no-authorities";
    std::error_code ignored;
    fs::create_directories(EmptyDir, ignored);
    ::setenv("SSL_CERT_FILE", certificateFile.c_str(), 1);
    ::setenv("SSL_CERT_DIR", EmptyDir.c_str(), 1);
}

TTrustStore::~TTrustStore() {
    const auto restore = [](const char* name, const TSaved& saved) {
        if (saved.Set)
            ::setenv(name, saved.Value.c_str(), 1);
        else
            ::unsetenv(name);
    };
    restore("SSL_CERT_FILE", File);
    restore("SSL_CERT_DIR", Dir);
}

}  // namespace orlith::test
