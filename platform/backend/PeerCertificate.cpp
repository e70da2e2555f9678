/*
 * Carries a TLS handshake through on a non-blocking OpenSSL BIO, only to read the certificate the
 * server presents. The smart pointer aliases own the OpenSSL objects, so every early return frees
 * what was made so far. Alternative names are collected first, and the common name is read only
 * when they gave nothing.
 */
#include "platform/backend/PeerCertificate.h"

#include <arpa/inet.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>

#include <memory>

namespace backend {
namespace {

template <class T, void (*Free)(T*)>
struct Deleter {
  void operator()(T* p) const { Free(p); }
};
using Context = std::unique_ptr<SSL_CTX, Deleter<SSL_CTX, SSL_CTX_free>>;
using Connection = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;
using Certificate = std::unique_ptr<X509, Deleter<X509, X509_free>>;

void FreeNames(GENERAL_NAMES* names) { GENERAL_NAMES_free(names); }
using Names = std::unique_ptr<GENERAL_NAMES, Deleter<GENERAL_NAMES, FreeNames>>;

// The length is passed along because an ASN.1 string may hold a NUL, at which a plain C string
// would end.
std::string Text(const ASN1_STRING* s) {
  return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)), static_cast<std::size_t>(ASN1_STRING_length(s)));
}

// Four bytes are an IPv4 address and sixteen an IPv6 one. Any other length gives an empty text,
// which the caller leaves out.
std::string Address(const ASN1_OCTET_STRING* s) {
  char out[INET6_ADDRSTRLEN] = {};
  const int length = ASN1_STRING_length(s);
  const int family = length == 4 ? AF_INET : length == 16 ? AF_INET6 : 0;
  if (family == 0 || !inet_ntop(family, ASN1_STRING_get0_data(s), out, sizeof out)) return {};
  return out;
}

}  // namespace

std::vector<std::string> PeerCertificateNames(const std::string& host, int port, std::chrono::milliseconds timeout) {
  std::vector<std::string> names;
  Context context(SSL_CTX_new(TLS_client_method()));
  if (!context) return names;
  // With verification on, the handshake would end at a certificate that does not pass, before its
  // names could be read.
  SSL_CTX_set_verify(context.get(), SSL_VERIFY_NONE, nullptr);
  Connection connection(BIO_new_ssl_connect(context.get()));
  if (!connection) return names;
  // Borrowed from the BIO, which frees it, so it gets no owner of its own.
  SSL* ssl = nullptr;
  BIO_get_ssl(connection.get(), &ssl);
  if (!ssl) return names;
  // A server with several hosts chooses its certificate by this name.
  SSL_set_tlsext_host_name(ssl, host.c_str());
  // An IPv6 host goes in brackets, so that its own colons are not mixed up with the one before the
  // port.
  const std::string address = (host.find(':') != std::string::npos ? "[" + host + "]" : host) + ":" + std::to_string(port);
  BIO_set_conn_hostname(connection.get(), address.c_str());
  // Not blocking, so a server that stalls is given up after the timeout.
  BIO_set_nbio(connection.get(), 1);
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (BIO_do_connect(connection.get()) <= 0) {
    // A result of zero or less is a failure only when no retry is asked for; otherwise the
    // handshake is still waiting for the network.
    if (!BIO_should_retry(connection.get()) || std::chrono::steady_clock::now() > deadline) {
      ERR_clear_error();
      return names;
    }
    int fd = -1;
    BIO_get_fd(connection.get(), &fd);
    if (fd >= 0) {
      pollfd wait{fd, POLLIN | POLLOUT, 0};
      ::poll(&wait, 1, 20);
    }
  }
  // This call hands over a reference of its own, which Certificate gives back.
  Certificate certificate(SSL_get1_peer_certificate(ssl));
  ERR_clear_error();
  if (!certificate) return names;
  Names alt(static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(certificate.get(), NID_subject_alt_name, nullptr, nullptr)));
  for (int i = 0; alt && i < sk_GENERAL_NAME_num(alt.get()); ++i) {
    const GENERAL_NAME* name = sk_GENERAL_NAME_value(alt.get(), i);
    std::string text;
    if (name->type == GEN_DNS) text = Text(name->d.dNSName);
    if (name->type == GEN_IPADD) text = Address(name->d.iPAddress);
    if (!text.empty()) names.push_back(text);
  }
  if (names.empty()) {
    char common[256] = {};
    if (X509_NAME_get_text_by_NID(X509_get_subject_name(certificate.get()), NID_commonName, common, sizeof common) > 0) {
      names.emplace_back(common);
    }
  }
  return names;
}

}  // namespace backend
