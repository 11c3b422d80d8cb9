#include "PinRegister.h"

#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <QCryptographicHash>

#include <memory>

namespace ledger {

namespace {

// The register's secret, derived from the passphrase handed over; empty
// until one is.
QByteArray g_secret;

// The register's HMAC-SHA256 with its key set once: a load or a flush keys
// many thousands of PINs, and setting the key up for each costs more than
// the hash itself.
class PinKeyer {
public:
    explicit PinKeyer(const QByteArray &secret) : m_secret(secret)
    {
        m_mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        m_ctx = m_mac ? EVP_MAC_CTX_new(m_mac) : nullptr;
        char sha256[] = "SHA256";
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", sha256, 0), OSSL_PARAM_construct_end()};
        m_ready = m_ctx
                  && EVP_MAC_init(m_ctx, reinterpret_cast<const unsigned char *>(secret.constData()),
                                  size_t(secret.size()), params)
                         == 1;
    }
    ~PinKeyer()
    {
        EVP_MAC_CTX_free(m_ctx);
        EVP_MAC_free(m_mac);
    }
    PinKeyer(const PinKeyer &) = delete;
    PinKeyer &operator=(const PinKeyer &) = delete;

    const QByteArray &secret() const { return m_secret; }

    QByteArray key(const QByteArray &text)
    {
        unsigned char mac[EVP_MAX_MD_SIZE];
        size_t size = 0;
        // A null key starts a new hash with the key already set.
        if (!m_ready || EVP_MAC_init(m_ctx, nullptr, 0, nullptr) != 1
            || EVP_MAC_update(m_ctx, reinterpret_cast<const unsigned char *>(text.constData()), size_t(text.size())) != 1
            || EVP_MAC_final(m_ctx, mac, &size, sizeof mac) != 1 || size < 16)
            throw db::DbError(QStringLiteral("The PIN register's hash is not available."));
        return QByteArray(reinterpret_cast<const char *>(mac), 16);
    }

private:
    QByteArray m_secret;
    EVP_MAC *m_mac = nullptr;
    EVP_MAC_CTX *m_ctx = nullptr;
    bool m_ready = false;
};

} // namespace

void setRegisterKey(const QString &passphrase)
{
    g_secret = QCryptographicHash::hash(QByteArrayLiteral("cardmill pin register\n") + passphrase.toUtf8(),
                                        QCryptographicHash::Sha256);
}

QByteArray pinKey(const QString &pin)
{
    if (g_secret.isEmpty())
        throw db::DbError(QStringLiteral("The PIN register has no key."));
    // Set up at the first PIN keyed with a secret, and freed at exit before
    // the crypto library cleans up after itself.
    thread_local std::unique_ptr<PinKeyer> keyer;
    if (!keyer || keyer->secret() != g_secret)
        keyer = std::make_unique<PinKeyer>(g_secret);
    return keyer->key(pin.trimmed().toUpper().toUtf8());
}

bool pinRegistered(db::Connection &connection, const QString &network, const QByteArray &key)
{
    return !connection
                .scalar(QStringLiteral("SELECT 1 FROM PinRegister r WHERE r.tnetwork=?1 AND r.pinkey=?2 AND NOT EXISTS"
                                       " (SELECT 1 FROM PinReleased x WHERE x.tnetwork=?1 AND x.pinkey=?2)"),
                        {network, key})
                .isNull();
}

} // namespace ledger
