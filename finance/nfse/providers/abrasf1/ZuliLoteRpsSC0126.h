#pragma once
// Itajaí's batch (system 12): an ABRASF 1.00 EnviarLoteRpsEnvio built on its
// own rules — the service kinds and the office's flags decide what is listed
// and what is summed, the municipality's nature codes, the municipal code
// from the items, the client's exception or the service register — and its
// root carrying the municipal schema. The checks of a note come out as
// messages; the caller decides what they stop.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QString>
#include <QStringList>
#include <memory>

#include "ZuliGerarArqRPSContexto.h"

namespace zuli::nfse::sc0126 {

// The office's settings, read once per run.
struct Escritorio {
  QString cnpj;                      // 14 digits
  QString inscricaoMunicipal;        // digits only
  platform::Decimal aliquotaPadrao;  // percent
  bool deduzirRessarcimentos = false;
  bool somarDescontos = false;
};

// The nature of operation as the municipality codes it; "0" outside 1 to 11.
QString NaturezaOperacao(int natureza);
// The municipal code as ItemListaServico: "71" -> "7.01", "701" -> "7.01",
// "1401" -> "14.01", "7.1" -> "07.1" (a "0" in front of what is shorter than
// 4); none -> "0".
QString ItemListaServico(const QString& codigo);

class LoteSC0126 {
 public:
  LoteSC0126(zuli::rps::ContextoRps& ctx, Escritorio escritorio);

  // The note the context's sources stand on, its items loaded and its
  // complement located (or not); answers its problems, every one of them.
  QStringList IncluirNota(bool temComplemento);
  // The file's text: emptied of empty elements, the declaration in UTF-8 and
  // the root in the municipal namespace.
  QString Texto(const QString& namespaceSchema);
  int Quantidade() const { return FQuantidade; }

 private:
  struct Valores {
    QString descricao, codigo;
    platform::Decimal servico, aliquota;
  };
  Valores CalcularValores();
  QString CodigoMunicipal(const QString& doItem, platform::Decimal& aliquotaExcecao);

  zuli::rps::ContextoRps& FCtx;
  Escritorio FEscritorio;
  platform::TnXMLDocument FDoc;
  platform::XmlNode FLote, FLista;
  int FQuantidade = 0;
};

}  // namespace zuli::nfse::sc0126
