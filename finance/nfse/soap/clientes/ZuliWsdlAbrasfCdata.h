#pragma once
// The ABRASF services that take `nfseCabecMsg` and `nfseDadosMsg` as CDATA
// inside an envelope built as text (Natal-RN, MG0420, João Pessoa-PB,
// Erechim-RS, Belo Horizonte-MG): one row per call object, its unit saying
// the envelope and how the answer is read.
#include <platform/nfse.h>
#include <platform/xml.h>

#include <QList>
#include <QString>

namespace zuli::nfse::soap {

enum class UnidadeCdata { NatalRN, MG0420, JoaoPessoaPB, ErechimRS, BeloHorizonteMG };

struct DefEnvelopeCdata {
  const char* classe;
  UnidadeCdata unidade;
  const char* elemento;   // the operation element
  const char* descricao;  // names the call's logs
  const char* acao;       // after the ABRASF web-service namespace; empty: no action
  const char* chave;      // the configuration key of the address
  bool cancelamento;
};

const QList<DefEnvelopeCdata>& EnvelopesCdata();

QString NsAbrasfWs();
QString NsBeloHorizonte();
QString NsErechim();

// A text before it is embedded or read: the two UTF-8 declaration forms
// removed (the first of each), escaped markup made markup.
QString PrepararRetorno(const QString& texto);

class TWsdlServicoAbrasfCdata : public platform::TWsdlServico {
 public:
  TWsdlServicoAbrasfCdata(const DefEnvelopeCdata& def, QString url, QString descricao, QString pastaLog);

  QString Chamar(const QString& xml) override;
  QString MontarEnvelope(const QString& xml) const;
  QString LerRetorno(const QString& resposta);
  QString Acao() const;

  const DefEnvelopeCdata& FDef;
  platform::TnXMLDocument* FXmlDoc = nullptr;  // the caller's; the reply is loaded into it

 private:
  platform::TnXMLDocument FXmlProprio;
};

}  // namespace zuli::nfse::soap
