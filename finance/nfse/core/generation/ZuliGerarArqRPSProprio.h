#pragma once
// The base of the generators with a layout of their own (DSF, IPM,
// NotaControl, Betha 1, RS0080, Joinville): the walk over the range's
// invoices, the taker's checks, the municipal code and the ISS rate, the
// batch files and the protocol kept with the office's batch number. A
// member states its document, its messages and its sending.
#include <platform/decimal.h>
#include <platform/xml.h>

#include <QByteArray>
#include <QString>
#include <functional>
#include <initializer_list>
#include <span>
#include <utility>

#include "ZuliGerarArqRPS.h"

namespace zuli::rps {

// The invoice's ISS rate: the items', the withheld one's, the client's
// exception's, the office's; the first above zero.
platform::Decimal AliquotaDaNota(ContextoRps& ctx, const platform::Decimal& aliquotaExcecao);
// The municipal code of the current invoice: its items', the client's
// exception's (which gives its rate too), its services'; `servicoSemCodigo`
// names the last service asked.
QString ProcurarCodigoMunicipal(ContextoRps& ctx, QString& servicoSemCodigo, platform::Decimal& aliquotaExcecao);

// One element of a layout's block as a row: its name, its value the field
// `campo` by its cache's name (its text, or as `formato` writes it) or else
// `valor`; an `opcional` row without a value writes no element.
struct Coluna {
  using Formato = QString (*)(const platform::Field& campo);
  const char* elemento;
  QString valor{};
  const char* campo = nullptr;
  Formato formato = nullptr;
  bool opcional = false;
};

}  // namespace zuli::rps

class TZuliGerarArqRPSProprio : public TZuliGerarArqRPS {
  Q_OBJECT
 protected:
  // The run's first steps: the parameters read, the batch number, the office's system.
  void IniciarExecucao();
  // The range's invoices and the office's settings loaded; false, with the
  // warning said and the sources let go, when the range has none.
  bool CarregarNotasEConfiguracao();
  // The sources of the range let go, whatever the run ended in.
  void LiberarFontes() { zuli::rps::LiberarFontes(FCtx); }
  // The run of a member that writes its batch before it sends: the range and
  // the office loaded, `gerar` building and writing under the progress, the
  // sources let go whatever happened, then `enviar` when `gerar` said so.
  void ExecutarLote(const std::function<bool(platform::TnFraProgresso&)>& gerar, const std::function<void()>& enviar);
  // The office's item settings: reimbursements deducted, discounts added, the default ISS rate.
  void LerAjustesItens();
  bool FDeduzirRessarcimentos = false, FSomarDescontos = false;

  // Each invoice of the range with its items loaded and its complement row
  // looked up (`complemento`); one without items goes to `semItens` and the
  // walk goes on.
  using PassoNota = std::function<void(const QString& serie, qint64 numero, bool complemento)>;
  void PercorrerNotas(platform::TnFraProgresso& progresso, const PassoNota& semItens, const PassoNota& incluir);

  // The taker's checks of the current invoice, all of them, each its own
  // problem; the RPS is built all the same.
  void ChecarTomador();
  QString ProcurarCodigoMunicipal(QString& servicoSemCodigo, platform::Decimal& aliquotaExcecao) {
    return zuli::rps::ProcurarCodigoMunicipal(FCtx, servicoSemCodigo, aliquotaExcecao);
  }
  platform::Decimal AliquotaDaNota(const platform::Decimal& aliquotaExcecao) {
    return zuli::rps::AliquotaDaNota(FCtx, aliquotaExcecao);
  }

  // The items' sums a layout deducts or adds: bonuses and discounts
  // (`deducao`), the reimbursements deducted and the discounts added, each
  // as the office's two settings say.
  struct SomasItens {
    platform::Decimal deducao, ressarcimentos, descontos;
  };
  SomasItens SomarItens(bool deduzirRessarcimentos, bool somarDescontos);
  // The service items (kind 1; kind 2 unless reimbursements are deducted)
  // left once `deducao` has taken the first ones whole: `linha` is called on
  // each item's row with what is left of its value.
  void PercorrerItensDeduzidos(platform::Decimal deducao, bool deduzirRessarcimentos,
                               const std::function<void(const platform::Decimal& valor)>& linha);
  // The elements of a layout's block, in the order of its rows; an empty
  // value leaves an empty element.
  using Elemento = std::pair<const char*, QString>;
  static void AdicionarElementos(platform::XmlNode pai, std::initializer_list<Elemento> elementos);
  // A layout's elements as rows under `pai`: a row's path names its middle
  // elements ("CpfCnpj/Cnpj"), each the last child of its parent when that
  // one has the name, else added; `prefixo` goes before every name. A row
  // whose value is blank writes nothing, so an element that would hold only
  // blanks is never made.
  struct Linha {
    const char* caminho;
    QString valor;
  };
  static void EscreverLinhas(platform::XmlNode pai, const QString& prefixo, std::initializer_list<Linha> linhas);
  // The invoice's value as the office's settings make it.
  platform::Decimal ValorDaNota(const SomasItens& somas);
  // The invoice's service lines: one of the office's default text when it has
  // one and the value is above the deductions (`padrao`), else one per item
  // left once the deductions are taken (`item`, with the item's quantity and
  // "code - description note").
  using LinhaItem = std::function<void(const platform::Decimal& quantidade, const QString& descricao,
                                       const platform::Decimal& valor)>;
  void PercorrerLinhas(const platform::Decimal& valor, const SomasItens& somas,
                       const std::function<void(const QString& padrao)>& padrao, const LinhaItem& item);

  // Files that stand together (a batch and its signed copy, a note's file
  // each): all written aside before any takes its name, or the run stopped
  // naming the one that failed, every old file left as it was.
  void GravarArquivosLote(const QList<QPair<QString, QByteArray>>& arquivos);
  // The protocol of an accepted batch and the office's batch number stand or
  // fall together; false, with the reason told, when they cannot be kept.
  bool GravarProtocoloELote(const QString& protocolo);

  // One call of a member's web service, the same step for its send, its
  // situation and its query: the message wrapped by `envelope`, posted to
  // `url` with the certificate on the connection (the SOAP `acao` as its
  // header when given), the answer handed to `resposta`.
  struct ChamadaServico {
    QString url;
    QString mensagem;
    QString certificado;
    std::function<QString(const QString& mensagem)> envelope;
    QString acao{};
    std::function<bool(const QString& resposta)> resposta;
  };
  // False, the reason in `erro`, when nothing could be read: no address or
  // message, a transport failure, an error status that carries no SOAP
  // fault, an empty answer. Otherwise what `resposta` says.
  bool ChamarServico(const ChamadaServico& c, QString& erro);
  // A batch's situation followed: the same call made again, `pausaMs` after
  // each answer, until `resposta` says it is final or `tentativas` were made.
  // False, the reason in `erro`, when a call could not be read.
  bool Acompanhar(const ChamadaServico& c, int tentativas, int pausaMs, QString& erro);
  // The first element under the Body of a SOAP answer; null when the text is
  // no envelope.
  static platform::XmlNode CorpoSoap(const platform::TnXMLDocument& resposta);

  // A source field by its cache's name ("ixNOMEESTAB"): the invoice's, the
  // current item's or the current complement's, as the cache's list says.
  const platform::Field& Fonte(const char* cache) const;
  QString TextoFonte(const char* cache) const { return Fonte(cache).asString(); }
  using Coluna = zuli::rps::Coluna;
  void EscreverColunas(platform::XmlNode pai, std::span<const Coluna> colunas) const;
  void EscreverColunas(platform::XmlNode pai, std::initializer_list<Coluna> colunas) const {
    EscreverColunas(pai, std::span<const Coluna>(colunas.begin(), colunas.size()));
  }
  // The invoice left out of the batch for having no items, and the run marked.
  void AvisarNotaSemItens(const QString& serie, qint64 numero);
  // The current item's quantity cannot divide its value.
  void RelatarQuantidadeInvalida();
  // True, with the batch said not made, when the run met errors.
  bool LoteComErros();
  // An invoice of no value is a problem of its RPS.
  void ChecarValorBruto();
  // A warning that stops the batch: said, and the run marked.
  void AvisarErroDoLote(const QString& texto);
};
