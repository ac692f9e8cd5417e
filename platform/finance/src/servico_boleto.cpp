// The boleto service of the general financial model: a receivables plan saved
// with a boleto configuration gets one boleto per instalment, numbered from
// the configuration and composed by the same bank rules as the graphic boleto.
// It works inside the plan's transaction, so a refused boleto leaves no plan.
// It sits in the model so that every program with the receivables reaches it
// by name.
#include <platform/clock.h>
#include <platform/datamodule.h>
#include <platform/db.h>
#include <platform/error.h>
#include <platform/finance/boleto_bancos.h>
#include <platform/finance/boleto_conta.h>
#include <platform/messages.h>
#include <platform/registry.h>
#include <platform/schema.h>

#include <QVariantMap>
#include <optional>

using namespace platform;
using namespace zuli::boleto;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBoletoNaoEncontrado", "O boleto %s não foi encontrado."},
    {"ZuliSBoletoCfgNaoEncontrada", "A configuração de boleto %s do escritório %s não foi encontrada."},
    {"ZuliSBoletoSemContaCaixa",
     "A configuração de boleto %s do escritório %s usa a conta caixa %s, que não foi encontrada."},
};

class TKuxServicoBoleto : public DataModule {
  Q_OBJECT
 public:
  // The boleto of one instalment; answers its code.
  Q_INVOKABLE int GerarBoletos(const QVariantMap& titulo) {
    Configuracao& cfg = Carregar(property("CodigoEscrit").toInt(), property("CodigoCfgBoleto").toInt());
    const qint64 numero = cfg.proximo++;
    const Boleto b = Compor(cfg, titulo, numero);
    const int codigo = static_cast<int>(nDMSQLDataSet().PegarProximoCodigo(
        QStringLiteral("BOLETO"), QStringLiteral("CODIGOBOLETO"), QString(), 2147483647LL, 1));
    nDMConexao().ExecuteDirect(
        QStringLiteral("insert into BOLETO (CODIGOBOLETO, CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, CODIGOCAIXACONTA,"
                       " CODIGORECEBERCAB, CODIGORECEBER, CODIGOPESSOAFIN, DOCUMENTO, PARCELA, DATAEMISSAO,"
                       " DATAVENCIMENTO, VALOR, NOSSONUMERO, NOSSONUMEROIMPRESSO, CARTEIRAIMPRESSA, CODIGOBARRA,"
                       " LINHADIGITAVEL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {codigo, cfg.escritorio, cfg.codigo, cfg.caixaConta, property("CodigoCab"), titulo.value("CodigoTitulo"),
         titulo.value("CodigoPessoaFin"), titulo.value("Documento").toString().left(20), titulo.value("Parcela"),
         titulo.value("DataEmissao"), titulo.value("DataVencimento"),
         Decimal::fromString(titulo.value("Valor").toString()).toVariant(), numero, b.nossoNumero, b.carteira,
         b.codigoBarra, b.linhaDigitavel});
    return codigo;
  }

  // The boleto again with the instalment's value and due date, keeping its number.
  Q_INVOKABLE void RecriarBoleto(const QVariantMap& titulo) {
    const int codigo = titulo.value("CodigoBoleto").toInt();
    const auto row = nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOESCRIT, CODIGOEMPRESACFGBOLETO, NOSSONUMERO from BOLETO where CODIGOBOLETO = ?"),
        {codigo});
    if (row->isEmpty()) throw Error(Vdconsts::text("ZuliSBoletoNaoEncontrado", QString::number(codigo)));
    row->first();
    Configuracao& cfg =
        Carregar(static_cast<int>(row->field(0).asInteger()), static_cast<int>(row->field(1).asInteger()));
    const Boleto b = Compor(cfg, titulo, row->field(2).asInteger());
    nDMConexao().ExecuteDirect(
        QStringLiteral("update BOLETO set DATAVENCIMENTO = ?, VALOR = ?, DOCUMENTO = ?, NOSSONUMEROIMPRESSO = ?,"
                       " CARTEIRAIMPRESSA = ?, CODIGOBARRA = ?, LINHADIGITAVEL = ? where CODIGOBOLETO = ?"),
        {titulo.value("DataVencimento"), Decimal::fromString(titulo.value("Valor").toString()).toVariant(),
         titulo.value("Documento").toString().left(20), b.nossoNumero, b.carteira, b.codigoBarra, b.linhaDigitavel,
         codigo});
  }

  Q_INVOKABLE void ExcluirBoleto(int codigo) {
    nDMConexao().ExecuteDirect(QStringLiteral("delete from BOLETO where CODIGOBOLETO = ?"), {codigo});
  }

  // The configuration's next number after the batch's boletos.
  Q_INVOKABLE void AtualizarNossoNumero() {
    if (!FCfg || !FCfg->numerou()) return;
    nDMConexao().ExecuteDirect(QStringLiteral("update EMPRESACFGBOLETO set PROXIMONOSSONUMERO = ? where"
                                              " CODIGOESCRIT = ? and CODIGOEMPRESACFGBOLETO = ?"),
                               {FCfg->proximo, FCfg->escritorio, FCfg->codigo});
    FCfg->inicial = FCfg->proximo;
  }

  Q_INVOKABLE void FinalizarConfiguracoesBoleto() { FCfg.reset(); }

 private:
  struct Configuracao {
    int escritorio = 0, codigo = 0, caixaConta = 0;
    DadosBoleto base;
    qint64 inicial = 1, proximo = 1;
    bool numerou() const { return proximo != inicial; }
  };

  Configuracao& Carregar(int escritorio, int codigo) {
    if (FCfg && FCfg->escritorio == escritorio && FCfg->codigo == codigo) return *FCfg;
    const auto row = nDMConexao().ExecuteQueryView(
        QStringLiteral("select CODIGOCAIXACONTA, CARTEIRA, TIPOCOBRANCA, COBRANCA, PROXIMONOSSONUMERO from"
                       " EMPRESACFGBOLETO where CODIGOESCRIT = ? and CODIGOEMPRESACFGBOLETO = ?"),
        {escritorio, codigo});
    if (row->isEmpty())
      throw Error(Vdconsts::text("ZuliSBoletoCfgNaoEncontrada", QString::number(codigo), QString::number(escritorio)));
    row->first();
    Configuracao cfg;
    cfg.escritorio = escritorio;
    cfg.codigo = codigo;
    cfg.caixaConta = static_cast<int>(row->field(0).asInteger());
    // A database the finance program never used may lack its cash accounts.
    if (!TabelaExiste(nDMConexao(), QStringLiteral("CAIXACONTA")) ||
        !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOCAIXACONTA"),
                                          QStringLiteral("CODIGOCAIXACONTA = ?"), {cfg.caixaConta}))
      throw Error(Vdconsts::text("ZuliSBoletoSemContaCaixa", QString::number(codigo), QString::number(escritorio),
                                 QString::number(cfg.caixaConta)));
    const ContaBoleto conta = LerContaBoleto(cfg.caixaConta);
    if (!conta.faltam.isEmpty()) throw Error(conta.MensagemFaltam());
    cfg.base = conta.base;
    cfg.base.carteira = static_cast<int>(row->field(1).asInteger());
    cfg.base.tipoCobranca = static_cast<int>(row->field(2).asInteger());
    cfg.base.cobranca = static_cast<int>(row->field(3).asInteger());
    cfg.base.hoje = Clock::current().today();
    // Never a number the account already carries, on a boleto or a receivable.
    const qint64 usado = PrimeiroNossoNumeroLivre(cfg.caixaConta);
    cfg.inicial = cfg.proximo = std::max(row->field(4).asInteger(), usado);
    FCfg = cfg;
    return *FCfg;
  }

  static Boleto Compor(const Configuracao& cfg, const QVariantMap& titulo, qint64 numero) {
    DadosBoleto d = cfg.base;
    d.sequencia = numero;
    d.emissao = titulo.value("DataEmissao").toDate();
    d.vencimento = titulo.value("DataVencimento").toDate();
    d.valor = Decimal::fromString(titulo.value("Valor").toString());
    d.documento = titulo.value("Documento").toString();
    // The plan has no message list: a configuration warning does not stop it.
    return ComporBoleto(d, {});
  }

  std::optional<Configuracao> FCfg;
};

// Reached by name from the plans it serves; its right is the receivables register's.
const ClassRegistrar registro{{.name = "TKuxServicoBoleto",
                               .kind = "DM",
                               .create = fabrica<TKuxServicoBoleto>,
                               .dono = "TnKuxDMKuxContaReceberCab"}};

}  // namespace

#include "servico_boleto.moc"
