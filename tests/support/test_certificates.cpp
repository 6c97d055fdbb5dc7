// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_certificates.h"

#include <QDebug>

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

#include "platform/crypto/crypto.h"

namespace TestTls
{
namespace
{

// Lets `std::unique_ptr` release an OpenSSL key with its own free function when the holder goes
// out of scope; the two deleters below do the same for certificates and memory BIOs.
struct KeyFree {
    void operator()(EVP_PKEY *key) const { EVP_PKEY_free(key); }
};
struct CertFree {
    void operator()(X509 *cert) const { X509_free(cert); }
};
struct BioFree {
    void operator()(BIO *bio) const { BIO_free(bio); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

// A fresh P-256 elliptic-curve key; the returned holder is null when generation fails, which
// `makeCertificates` checks before using it.
Key makeKey()
{
    // EVP_EC_gen would cast the const away from a literal curve name (clang's -Wcast-qual).
    char curve[] = "P-256";
    return Key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", curve));
}

// Both issuer and subject go into the context so that values such as "hash" and "keyid:always" can
// be worked out from their keys. The built extension is freed whether or not adding it succeeded.
bool addExtension(X509 *cert, X509 *issuer, int nid, const char *value)
{
    X509V3_CTX context;
    X509V3_set_ctx(&context, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION *extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
    if (!extension)
        return false;
    const bool added = X509_add_ext(cert, extension, -1) == 1;
    X509_EXTENSION_free(extension);
    return added;
}

// With no `issuer` the certificate signs itself: its own subject becomes the issuer name and its
// own key signs. `authority` picks the CA extensions or the server ones.
Cert makeCertificate(EVP_PKEY *key, const char *commonName, X509 *issuer, EVP_PKEY *issuerKey,
    bool authority, long serial)
{
    Cert cert(X509_new());
    if (!cert)
        return {};
    // Version field 2 is X.509 v3, needed for the extensions below.
    X509_set_version(cert.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), serial);
    // Valid from one hour ago (-3600 s) to two days ahead (172800 s), so small clock skew still
    // passes.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    X509_set_pubkey(cert.get(), key);
    X509_NAME *name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(
        name, "O", MBSTRING_ASC, reinterpret_cast<const unsigned char *>("Kelvo tests"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(
        name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char *>(commonName), -1, -1, 0);
    X509 *signer = issuer ? issuer : cert.get();
    X509_set_issuer_name(cert.get(), X509_get_subject_name(signer));

    // The subject key identifier comes first on both kinds; a server's "keyid:always" reads it
    // from the issuer, so the authority must have one.
    bool ok = addExtension(cert.get(), signer, NID_subject_key_identifier, "hash");
    if (authority) {
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:TRUE")
            && addExtension(cert.get(), signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        ok = ok && addExtension(cert.get(), signer, NID_basic_constraints, "critical,CA:FALSE")
            && addExtension(
                cert.get(), signer, NID_key_usage, "critical,digitalSignature,keyEncipherment")
            && addExtension(cert.get(), signer, NID_ext_key_usage, "serverAuth")
            && addExtension(cert.get(), signer, NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost")
            && addExtension(cert.get(), signer, NID_authority_key_identifier, "keyid:always");
    }
    // A failed extension or a signing result of 0 yields an empty holder, which the caller
    // reports.
    if (!ok || X509_sign(cert.get(), issuerKey ? issuerKey : key, EVP_sha256()) == 0)
        return {};
    return cert;
}

// Must be called while `bio` is alive, since `data` points into its buffer.
QByteArray bioBytes(BIO *bio)
{
    char *data = nullptr;
    const long length = BIO_get_mem_data(bio, &data);
    return QByteArray(data, int(length));
}

QByteArray certificatePem(X509 *cert)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio || PEM_write_bio_X509(bio.get(), cert) != 1)
        return {};
    return bioBytes(bio.get());
}

QByteArray keyPem(EVP_PKEY *key)
{
    std::unique_ptr<BIO, BioFree> bio(BIO_new(BIO_s_mem()));
    if (!bio
        || PEM_write_bio_PrivateKey(bio.get(), key, nullptr, nullptr, 0, nullptr, nullptr) != 1)
        return {};
    return bioBytes(bio.get());
}

} // namespace

// Builds a two-link chain: a self-signed authority with serial 1, then a server certificate with
// serial 2 signed by the authority's key. Each failure logs the first queued OpenSSL error code
// and returns nothing.
std::optional<Certificates> makeCertificates()
{
    // As the program does before its first connection, so that the test's own use of
    // OpenSSL does not set up its clean-up at exit first.
    Crypto::prepareForTls();
    const Key authorityKey = makeKey();
    const Key serverKey = makeKey();
    if (!authorityKey || !serverKey) {
        qWarning() << "test TLS: key generation failed" << ERR_get_error();
        return std::nullopt;
    }
    const Cert authority
        = makeCertificate(authorityKey.get(), "Kelvo test authority", nullptr, nullptr, true, 1);
    if (!authority) {
        qWarning() << "test TLS: authority certificate failed" << ERR_get_error();
        return std::nullopt;
    }
    const Cert server = makeCertificate(
        serverKey.get(), "127.0.0.1", authority.get(), authorityKey.get(), false, 2);
    if (!server) {
        qWarning() << "test TLS: server certificate failed" << ERR_get_error();
        return std::nullopt;
    }
    // The OpenSSL objects reach Qt through PEM text; a null Qt object means the PEM could not be
    // read back.
    Certificates result;
    result.authority = QSslCertificate(certificatePem(authority.get()), QSsl::Pem);
    result.server = QSslCertificate(certificatePem(server.get()), QSsl::Pem);
    result.serverKey = QSslKey(keyPem(serverKey.get()), QSsl::Ec, QSsl::Pem, QSsl::PrivateKey);
    if (result.authority.isNull() || result.server.isNull() || result.serverKey.isNull()) {
        qWarning() << "test TLS: Qt could not read the generated certificates";
        return std::nullopt;
    }
    return result;
}

} // namespace TestTls
