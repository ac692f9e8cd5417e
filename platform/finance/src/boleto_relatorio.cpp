// The general model's boletos printed on the graphic boleto's page: the
// boletos named in pCodigoBolRecibo ("12;15", ranges "12-15" too), one page
// each, one file per cash account. Both programs print their receivables'
// boletos through it.
#include <platform/finance/boleto_conta.h>
#include <platform/finance/boleto_impressao.h>

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/reports.h>

#include <QMap>

using namespace platform;
using zuli::boleto::Txt;

namespace {

const Vdconsts::RegistroMensagens mensagens{
    {"ZuliSBoletoImpresso", "Boletos gravados em %s"},
    {"ZuliSBoletoSemCodigos", "Informe os códigos dos boletos a imprimir (parâmetro Boletos)."},
    {"ZuliSBoletoNenhum", "Nenhum boleto foi gerado para os parâmetros informados."},
};

// One query fetches the boletos with payer and address; Executar spreads the rows over a dataset
// per cash account and then prints each dataset with that account's bank data. The split is needed
// because ImprimirBoletos takes a single bank, bank name and agency code for all the rows it is
// given.
class BuroRRBoletoGrafico : public TnDMReport {
  Q_OBJECT
 public:
  BuroRRBoletoGrafico() {
    FNaoCriarTrans = true;
    SetRelatorios({zuli::boleto::RelatorioBoleto});
  }

  void ConfigurarParametros(TnpqPowerParam& params) override {
    TnDMReport::ConfigurarParametros(params);
    params.AddParam({.alias = "pCodigoBolRecibo",
                     .caption = "Boletos",
                     .kind = TnTipoParam::ntpMultiSelecao,
                     .position = 0,
                     .required = true,
                     .hint = "Códigos dos boletos a imprimir, separados por \";\""});
  }

  // The files of the last print, one per cash account.
  const QStringList& Arquivos() const { return FArquivos; }

  void Executar() override {
    TnDMReport::Executar();
    // Emptied before the parameter check and the query, so a print that stops at either leaves no
    // file names from the print before it.
    FArquivos.clear();
    const QString codigos = Param(QStringLiteral("pCodigoBolRecibo")).GetAsString();
    const QString filtro =
        Nutilinclusao::FilterInterval(QStringLiteral("B.CODIGOBOLETO"), codigos, Nutilinclusao::tiNumeric, false);
    // The filter is the whole where clause: were it empty, the statement would read "where order
    // by" and fail in the database, so the user gets a parameter error instead.
    if (filtro.isEmpty()) throw EnParam(QStringLiteral("pCodigoBolRecibo"), Vdconsts::text("ZuliSBoletoSemCodigos"));
    // Left joins keep a boleto whose person has no default address: its address columns come back
    // null and it still gets a page.
    const auto q = nDMConexao().ExecuteQueryView(
        QStringLiteral("select B.*, P.NOME, P.INSCFEDERAL, PE.NRENDERECO, V.DSTIPOLOGRADORO, V.NOMELOGRADORO,"
                       " V.COMPLEMENTO, V.NOMEBAIRRO, V.SIGLAESTADO, V.NOMEMUNIC, V.CEP from BOLETO B"
                       " left join PESSOAFINANCEIRO P on P.CODIGOPESSOAFIN = B.CODIGOPESSOAFIN"
                       " left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = B.CODIGOPESSOAFIN and PE.PADRAO = 1"
                       " left join VENDERECO V on V.CODIGOENDERECO = PE.CODIGOENDERECO"
                       " where ") +
        filtro + QStringLiteral(" order by B.CODIGOCAIXACONTA, B.CODIGOBOLETO"));
    if (q->isEmpty()) {
      Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSBoletoNenhum"));
      return;
    }
    // Reached only when there are rows to print; a search that finds nothing returns above and
    // leaves the former datasets in place.
    FPorConta.clear();
    auto& porConta = FPorConta;
    for (q->first(); !q->eof(); q->next()) {
      const int conta = static_cast<int>(q->field(QStringLiteral("CODIGOCAIXACONTA")).asInteger());
      auto& ds = porConta[conta];
      // The map's operator[] has just inserted a null pointer for an account seen for the first
      // time, so its dataset is created here. Boletos 12 and 15 of account 3 and 20 of account 4
      // give two datasets, of two rows and one.
      if (!ds) {
        ds = std::make_shared<Dataset>();
        ds->setFieldDefs(zuli::boleto::CamposInformBoleto());
        ds->createDataSet();
      }
      // Read for each boleto and not once per account, since the office comes from the boleto's
      // own row.
      const TnDadosEscrit escrit =
          zuli::boleto::PegarDadosEscrit(static_cast<int>(q->field(QStringLiteral("CODIGOESCRIT")).asInteger()));
      Dataset& r = *ds;
      r.append();
      const auto set = [&r](const char* c, const QVariant& v) { r.field(QLatin1String(c)).setValue(v); };
      // A column that is absent from the result or null gives an empty QVariant, so the field on
      // the page stays blank instead of raising an error.
      const auto de = [&](const char* c) {
        const Field* f = q->findField(QLatin1String(c));
        return f && !f->isNull() ? f->value() : QVariant();
      };
      set("DataDocumento", de("DATAEMISSAO"));
      set("NumeroDcto", de("DOCUMENTO"));
      set("DataVencimento", de("DATAVENCIMENTO"));
      set("ValorDocumento", de("VALOR"));
      set("Sacado", de("NOME"));
      set("InscrFederalSacado", de("INSCFEDERAL"));
      set("LogradSacado", de("DSTIPOLOGRADORO"));
      set("EnderSacado", de("NOMELOGRADORO"));
      set("NumEnderSacado", Txt(*q, "NRENDERECO").isEmpty() || Txt(*q, "NRENDERECO") == QLatin1String("0")
                                ? QStringLiteral("SN")
                                : Txt(*q, "NRENDERECO"));
      set("ComplEnderSacado", de("COMPLEMENTO"));
      set("BairroEnderSacado", de("NOMEBAIRRO"));
      set("CepEnderSacado", de("CEP"));
      set("EstadoSacado", de("SIGLAESTADO"));
      set("MunicSacado", de("NOMEMUNIC"));
      set("LinhaDigitavel", de("LINHADIGITAVEL"));
      set("CodigoBarra", de("CODIGOBARRA"));
      set("NossoNumero", de("NOSSONUMEROIMPRESSO"));
      set("Carteira", de("CARTEIRAIMPRESSA"));
      set("NomeEscritorio", escrit.Nome);
      set("InscrFederalCedente", escrit.InscricaoFederal);
      set("EnderEscritorio", escrit.MontarEndereco());
      r.post();
    }
    // QMap iterates by ascending key, so files come out in account order; inside each, pages
    // follow the query's order by CODIGOBOLETO.
    for (auto it = porConta.cbegin(); it != porConta.cend(); ++it) {
      const zuli::boleto::ContaBoleto conta = zuli::boleto::LerContaBoleto(it.key());
      const QString arquivo =
          zuli::boleto::ImprimirBoletos(*it.value(), conta.base.banco, conta.nomeBanco, conta.AgenciaCodigo());
      // An empty name means no file for this account: it is neither listed nor announced, and the
      // remaining accounts are still printed.
      if (arquivo.isEmpty()) continue;
      FArquivos << arquivo;
      Msg(TnTipoMensagem::ntMsgInformacao, Vdconsts::text("ZuliSBoletoImpresso", arquivo));
    }
  }

 private:
  QStringList FArquivos;
  // Kept until the next print: the report service may hold on to the rows.
  QMap<int, std::shared_ptr<Dataset>> FPorConta;
};

// Reached by name from the receivables and the negotiation; their right is the receivables register's.
const ClassRegistrar registro{ClasseOculta(
    QStringLiteral("BuroRRBoletoGrafico"), QStringLiteral("RR"), fabrica<BuroRRBoletoGrafico>,
    {.caption = "Boleto Bancário Gráfico das Parcelas a Receber"}, QStringLiteral("TnKuxDMKuxContaReceberCab"))};

}  // namespace

#include "boleto_relatorio.moc"
