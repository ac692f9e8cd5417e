#pragma once
// The pure parts of the own-layout providers: how each reads its
// municipality's answer and formats the values only it writes.
#include <platform/decimal.h>
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QPair>
#include <QString>
#include <QStringList>

namespace zuli::nfse::provedores {

// SP0032's answer to a send.
struct RespostaEnvioSP0032 {
  bool aceito = false;
  bool textoSimples = false;  // a refusal in plain words, not a list
  QString protocolo;
  QStringList inconsistencias;  // a refusal's lines
};
// Only a protocol of digits, or one inside an NFSE answer, is an acceptance;
// a plain text of any other form is the municipality's refusal, and XML of
// another shape a failed exchange (Error).
RespostaEnvioSP0032 LerRespostaEnvioSP0032(const QString& resposta);
// SP0032's answer to the query of a lot: the lines of its inconsistencies, a
// lot still being imported, or the notes issued (office and series left to
// the caller). XML of another shape is a failed exchange (Error).
struct RespostaConsultaSP0032 {
  enum Tipo { Notas, Inconsistencias, EmProcessamento } tipo = Notas;
  QStringList inconsistencias;
  platform::TNFSeGeradaArray nfses;
};
RespostaConsultaSP0032 LerRespostaConsultaSP0032(const QString& resposta);
// The query of lot `lote` of the office's municipal registration.
QString PerguntaLoteSP0032(const QString& inscricao, qint64 lote);

// Caxias do Sul: sit 100 accepted with cLote; another sit a refusal with its
// mot; no sit an answer of another form (Error).
platform::TRetornoWS LerRetornoEnvioRS0096(const QString& resposta, int lote);
// The key of a note: state, office tax id, model 98, series, number and code.
QString ChaveAcessoRS0096(const QString& estado, const QString& cnpj, const QString& serie, qint64 numero,
                          const QString& codigo);
// Nine random digits, from a generator seeded once per program run.
QString CodigoNFSeRS0096();

// Conam: accepted only with "true", exactly; otherwise the Message list.
void LerRetornoConam(platform::TRetornoWS& r, const platform::XmlNode& raiz);
QString TipoLogradouroConam(const QString& logradouro);
QString ValorConam(const platform::Decimal& v);

// Equiplano: a withheld-tax rate as the fraction it stands for, with the
// decimals it needs; a municipal code split into item and sub-item.
QString AliquotaRetencaoEquiplano(const platform::Decimal& percentual);
QPair<QString, QString> ItemSubItemEquiplano(const QString& codigo);

// GovDigital's "#.00": zero is ".00".
QString ValorGovDigital(const platform::Decimal& valor);

}  // namespace zuli::nfse::provedores
