#pragma once
// What the generators over the "EnviarLoteRpsEnvio" document write alike: the
// lot's header on its first RPS and one RPS of the current invoice, from the
// values each provider works out its own way.
#include <platform/decimal.h>

#include <optional>

#include "ZuliGerarArqRPSContexto.h"
#include "ZuliGerarArqRPSProprio.h"
#include "ZuliXMLRPSBetha.h"

namespace zuli::nfse::proprios {

struct ValoresRps {
  QString idLote;          // the LoteRps Id on the first RPS
  QString idRps;           // the InfRps Id; "%1" stands for the RPS's count
  QString inscrPrestador;  // as written in LoteRps and Prestador
  QString inscrTomador;
  QString itemListaServico;
  std::optional<QString> aliquota;  // none: no element
  QString discriminacao;            // before its CR LF become CR and it is cleaned
  QString telefone;
  QString email;
  platform::Decimal valorServico;
  bool complemento = false;  // the invoice's complement row is current
};

// Adds the current invoice's RPS to the lot (its header on the first one, the
// count raised) and answers it; a provider without a municipal registration
// is reported and fails the lot.
xml::betha1::TXMLRpsType AdicionarRps(rps::ContextoRps& ctx, xml::betha1::TXMLLoteRpsType lote, const ValoresRps& v);

// The taker's tax id under Cnpj or Cpf: a number of 14 digits is a company's,
// one of 11 a person's, whatever kind the client says (a kind that
// contradicts the number is reported); any other goes by the kind.
void EscreverCpfCnpj(rps::ContextoRps& ctx, xml::betha1::TXMLCpfCnpjType destino, const QString& documento,
                     qint64 tipoInscr);

// The checks of the current invoice's taker, each failure reported and the
// lot failed; all of them run.
void ChecarTomador(rps::ContextoRps& ctx, platform::TnTipoMensagem tipo = platform::TnTipoMensagem::ntMsgAviso);

// The municipal service code of the current invoice: its first item's, else
// the client's contract ISS exception's (which also gives its rate), else the
// first of its services'; regrouped by its length (1401 -> 14.01).
void ResolverCodigoServico(rps::ContextoRps& ctx, QString& servico, platform::Decimal& aliquotaExcecao);

}  // namespace zuli::nfse::proprios

// The generators that write the lot file themselves (Betha 1, RS0080,
// Joinville): what each invoice's service must have, and the lot closed.
class TZuliGerarArqLoteProprio : public TZuliGerarArqRPSProprio {
  Q_OBJECT
 protected:
  // The run's start: the parameters checked, the office's default ISS rate
  // and item settings read, the range's invoices loaded; false, with the
  // warning said, when the range has none.
  bool CarregarLote();
  struct ServicoNota {
    QString servico;
    platform::Decimal aliquota;
  };
  // The current invoice's service code (ResolverCodigoServico) and ISS rate;
  // a value not above zero and a missing code are lines of `tipo`, each
  // failing the lot.
  ServicoNota ConferirServico(qint64 numero, platform::TnTipoMensagem tipo);
  // Each invoice of the range, the progress shown as "Gerando XML": one
  // already cancelled (no items) is a line of `tipo`; one with items has its
  // taker checked (lines of `tipo`) and goes to `incluir`. True when any went in.
  bool PercorrerLote(platform::TnTipoMensagem tipo, const PassoNota& incluir);
  // Whether the lot is written: not when no invoice went in or any problem
  // was found, each said as a line of `tipo`.
  bool LoteSemProblemas(bool incluiu, platform::TnTipoMensagem tipo);
  // The lot's service text: a line "code - description note - R$ total" for
  // each item `entra` takes (it is shown every item, with its kind and
  // total), the withholdings (the invoice's net too with `comLiquido`), the
  // due date of an invoice on credit; the office's default text in place of
  // all that; then the invoice's and the run's notes.
  QString DescricaoDoLote(const std::function<bool(qint64 tipo, const platform::Decimal& total)>& entra,
                          bool comLiquido);
};
