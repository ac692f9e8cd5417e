#include "ZuliDMCfgEscritorio.h"

#include <platform/db.h>
#include <platform/decimal.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/lookup.h>
#include <platform/menu.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/nfse_sistema.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

using namespace platform;

namespace {

constexpr int RaisMunicipioAEDF = 4205407;

// Each withheld tax with its rate, collection code, variation and accounting table.
struct Imposto {
  const char* nome;
  const char* grupo;  // the tax group of its collection codes
  bool temTabela;
};
const Imposto Impostos[] = {{"ISS", "3.01", false}, {"IRRF", "1.02", true},   {"CSLL", "1.11", true},
                            {"PIS", "1.11", true},  {"COFINS", "1.11", true}, {"INSS", "4.02", true}};
// Order of the accounting-table checks.
const char* const ImpostosComTabela[] = {"IRRF", "CSLL", "PIS", "COFINS", "INSS"};
const char* const ImpostosSalvar[] = {"IRRF", "INSS", "CSLL", "PIS", "COFINS"};
const char* const TabelasContabeis[] = {"CODIGOTABCTBFINIRRF",   "CODIGOTABCTBFINCSLL", "CODIGOTABCTBFINPIS",
                                        "CODIGOTABCTBFINCOFINS", "CODIGOTABCTBFININSS", "CODIGOTABCTBFINISSRETIDO"};
const char* const HistoricosContabeis[] = {
    "CODIGOHISTCTBCLIENTE",      "COMPLHISTCTBCLIENTE",      "CODIGOHISTCTBFORN",      "COMPLHISTCTBFORN",
    "CODIGOHISTCTBCLIENTERECEB", "COMPLHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB", "COMPLHISTCTBFORNRECEB"};
const char* const CamposRecebimento[] = {"CODIGOCAIXAPLANORCTOJURO", "CODIGOCAIXAPLANORCTOMULTA",
                                         "CODIGOCAIXAPLANORCTODCTO", "CODIGOCAIXAPLANORCTOTARIFA",
                                         "CODIGOSERVICOESCRITTROCO", "CODIGOHISTMULTAREC",
                                         "CODIGOHISTJUROSREC",       "CODIGOHISTDESCONTOREC",
                                         "CODIGOHISTTARIFASREC",     "CODIGOHISTTROCOREC",
                                         "CODIGOCONTAIRRF",          "CODIGOHISTIRRF",
                                         "CODIGOCONTACSLL",          "CODIGOHISTCSLL",
                                         "CODIGOCONTAPIS",           "CODIGOHISTPIS",
                                         "CODIGOCONTACOFINS",        "CODIGOHISTCOFINS",
                                         "CODIGOCONTAISS",           "CODIGOHISTISS",
                                         "CODIGOCONTAINSS",          "CODIGOHISTINSS"};
const char* const CamposTransparencia[] = {"USALEITRANSPARENCIA",  "CODIGOSERVICOIBPT",  "USAALIQUOTAPADRAOTRANSP",
                                           "ALIQUOTAPADRAOTRANSP", "VALORLIQUIDOTRANSP", "CODIGOLEITRANSP",
                                           "LEITRANSPITEMNS"};
const char* const TokensHistorico =
    "Número da Nota Fiscal [NUMNOT];Nome do Serviço [NOMSER];Nome do Cliente [NOMCLI];Nome do Fornecedor/Cliente "
    "[NOMFOR];Observação do Caixa [OBSERV];Data Geração [COMPET];Número da NFSE [NUMNFS]";

QString S(const char* t) { return QString::fromUtf8(t); }

bool Eh(const Field* campo, std::initializer_list<const char*> nomes) {
  if (!campo) return true;
  for (const char* n : nomes)
    if (campo->name().compare(QLatin1String(n), Qt::CaseInsensitive) == 0) return true;
  return false;
}

int RaisDoEscritorio(int escrit) {
  const QVariant rais = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("ESCRITORIO E JOIN ESTAB ES ON ES.CODIGOEMPRESA = E.CODIGOEMPRESA AND ES.CODIGOESTAB = "
                     "E.CODIGOESTAB JOIN MUNICIPIO M ON M.SIGLAESTADO = ES.SIGLAESTADO AND M.CODIGOMUNIC = "
                     "ES.CODIGOMUNIC"),
      QStringLiteral("M.CODIGORAIS"), QStringLiteral("E.CODIGOESCRIT = ?"), {escrit});
  return rais.isNull() ? 0 : rais.toInt();
}

// The tax-code controller's check: the code and variation are of the group.
bool ImpostoDoGrupo(const QVariant& codigo, const QVariant& variacao, const QString& grupo) {
  const QVariant g = nDMSQLDataSet().PegarValorCampo(QStringLiteral("IMPOSTO"), QStringLiteral("CODIGOGRUPOIMPOSTO"),
                                                     QStringLiteral("CODIGOIMPOSTO = ? and VARIACAOIMPOSTO = ?"),
                                                     {codigo.toInt(), variacao.isNull() ? 0 : variacao.toInt()});
  return !g.isNull() && g.toString().trimmed() == grupo;
}

ColumnDef comLigacao(ColumnDef c, const char* classe, const char* chaves, const char* resultado) {
  c.link = LinkDef{.lookupClass = QString::fromLatin1(classe),
                   .keyFields = QString::fromLatin1(chaves),
                   .resultField = QString::fromLatin1(resultado)};
  return c;
}

std::vector<ColumnDef> ColunasCfg() {
  std::vector<ColumnDef> c = {
#include "ZuliCfgEscritorioColunas.inc"
  };
  for (ColumnDef& d : c) {
    if (d.control == ControlKind::History) d.pickList = QString();
    if (d.name == QLatin1String("CODIGOESCRIT")) {
      d = comLigacao(d, "TDabuDCEmpresa", "CODIGOESCRIT", "CODIGOESCRIT");
      d.link->showDescription = true;
    }
    if (d.name == QLatin1String("CODIGOLEITRANSP")) {
      d = comLigacao(d, "TZuliDCLeiTransparenciaTipo", "CODIGOLEITRANSP", "CODIGOLEITRANSP");
      // Configured by the user: only texts without tags (the lookup's Tipo 1).
      d.link->filter = [](const Dataset& r, QVariantList&) {
        return r["USALEITRANSPARENCIA"].asString().trimmed() == QLatin1String("1")
                   ? QStringLiteral("not (T_T.DESCRLEITRANSP like '%[%' or T_T.DESCRLEITRANSP like '%]%')")
                   : QString();
      };
    }
    if (d.name == QLatin1String("CODIGOSERVICOESCRITTROCO"))
      d = comLigacao(d, "TZuliDCServicoEscrit", "CODIGOSERVICOESCRITTROCO", "CODIGOSERVICOESCRIT");
    if (d.name.startsWith(QLatin1String("CODIGOCAIXAPLANO")) || d.name.startsWith(QLatin1String("CODIGOCONTA")))
      d = comLigacao(d, "TnKuxDCKUXCONTA", d.name.toLatin1().constData(), "CODIGOCONTA");
  }
  return c;
}

}  // namespace

const RegisterDef& TZuliDMCfgEscritorio::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CFGESCRITORIO",
      .chave = "CODIGOESCRIT",
      .campos = ColunasCfg(),
      .ordem = "T_T.CODIGOESCRIT",
      .cadCons = "TZuliDCCfgEscritorio",
  };
  // clang-format on
  return def;
}

bool TZuliDMCfgEscritorio::Contabiliza() const {
  const QString c = nClientDataSet["CONTABILIZA"].asString().trimmed();
  return c == QLatin1String("1") || c == QLatin1String("2");
}

bool TZuliDMCfgEscritorio::PodeLimpar() const {
  return GetFormInsercao() || nClientDataSet.state() == DataSetState::Edit;
}

bool TZuliDMCfgEscritorio::AliquotaInformada(const QString& imposto) const {
  const QString campo = QStringLiteral("ALIQ") + imposto;
  if (!FTextoDigitado.contains(campo)) {
    const Field& f = nClientDataSet[campo];
    return !f.isNull() && !f.asDecimal().isZero();
  }
  const auto d = Decimal::tryParseBr(FTextoDigitado.value(campo).trimmed());
  return d && !d->isZero();
}

// A rate below 1 % counts: the decimal is compared, not its whole part.
bool TZuliDMCfgEscritorio::AliquotaGravadaNaoZero(const QString& imposto) const {
  const Field& f = nClientDataSet[QStringLiteral("ALIQ") + imposto];
  return !f.isNull() && !f.asDecimal().isZero();
}

void TZuliDMCfgEscritorio::HabilitarCampo(const QString& campo, bool b) {
  Field& f = nClientDataSet[campo];
  EdEnabledField(f, b);
  EdRequiredField(f, b);
}

void TZuliDMCfgEscritorio::DesabilitarCampo(const QString& campo) {
  Field& f = nClientDataSet[campo];
  EdEnabledField(f, false);
  EdRequiredField(f, false);
  if (PodeLimpar() && !f.isNull()) f.clear();
}

void TZuliDMCfgEscritorio::AlteracaoTextoAliquota(const QString& campo, const QString& texto) {
  FTextoDigitado.insert(campo.toUpper(), texto);
  FDigitando = true;
  ChecarConfigurarCampo(nClientDataSet[campo]);
  FDigitando = false;
}

void TZuliDMCfgEscritorio::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  FTextoDigitado.clear();
  // A new office starts without accounting and without federal collection
  // codes; set here, not before the post, so nothing typed is lost.
  if (!Importacao()) {
    nClientDataSet["CONTABILIZA"].setValue(QStringLiteral("0"));
    for (const char* h : HistoricosContabeis) nClientDataSet[h].clear();
    for (const char* imp : {"IRRF", "INSS", "CSLL", "PIS", "COFINS"}) {
      nClientDataSet[QStringLiteral("CODIGOIMPOSTO") + QLatin1String(imp)].clear();
      nClientDataSet[QStringLiteral("VARIACAOIMPOSTO") + QLatin1String(imp)].clear();
      nClientDataSet[QStringLiteral("CODIGOTABCTBFIN") + QLatin1String(imp)].clear();
    }
    nClientDataSet["CODIGOIMPOSTOPISCOFINSCSLL"].clear();
    nClientDataSet["VARIACAOIMPOSTOPISCOFINSCSLL"].clear();
    nClientDataSet["CODIGOTABCTBFINISSRETIDO"].clear();
  }
}

void TZuliDMCfgEscritorio::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  // The field's value replaces what its editor held.
  if (campo && !FDigitando)
    FTextoDigitado.remove(campo->name().toUpper());
  else if (!campo)
    FTextoDigitado.clear();
  const bool todo = campo == nullptr;
  const auto cod = [](const char* imp) { return QStringLiteral("CODIGOIMPOSTO") + QLatin1String(imp); };
  const auto var = [](const char* imp) { return QStringLiteral("VARIACAOIMPOSTO") + QLatin1String(imp); };
  const auto tab = [](const char* imp) { return QStringLiteral("CODIGOTABCTBFIN") + QLatin1String(imp); };

  // 1. A new office starts without accounting tables.
  if (todo && GetFormInsercao())
    for (const char* t : TabelasContabeis) EdEnabledField(nClientDataSet[t], false);

  // 2-3. Code and variation of each tax follow its rate.
  for (const Imposto& imp : Impostos) {
    const QString aliq = QStringLiteral("ALIQ") + QLatin1String(imp.nome);
    if (!todo && campo->name().compare(aliq, Qt::CaseInsensitive) != 0) continue;
    const bool dada = AliquotaInformada(QLatin1String(imp.nome));
    for (const QString& c : {cod(imp.nome), var(imp.nome)}) {
      if (dada)
        HabilitarCampo(c, true);
      else
        DesabilitarCampo(c);
    }
    if (imp.temTabela && Contabiliza()) HabilitarCampo(tab(imp.nome), dada);
  }

  // 4. The three federal rates together take the combined code.
  if (Eh(campo, {"ALIQPIS", "ALIQCOFINS", "ALIQCSLL"})) {
    const bool juntos = AliquotaInformada(QStringLiteral("PIS")) && AliquotaInformada(QStringLiteral("COFINS")) &&
                        AliquotaInformada(QStringLiteral("CSLL"));
    HabilitarCampo(QStringLiteral("CODIGOIMPOSTOPISCOFINSCSLL"), juntos);
    HabilitarCampo(QStringLiteral("VARIACAOIMPOSTOPISCOFINSCSLL"), juntos);
    for (const char* imp : {"CSLL", "PIS", "COFINS"}) {
      if (juntos) {
        DesabilitarCampo(cod(imp));
        DesabilitarCampo(var(imp));
        continue;
      }
      const bool dada = AliquotaInformada(QLatin1String(imp));
      for (const QString& c : {cod(imp), var(imp)}) {
        if (dada)
          HabilitarCampo(c, true);
        else
          DesabilitarCampo(c);
      }
    }
    if (!juntos && PodeLimpar()) {
      DesabilitarCampo(QStringLiteral("CODIGOIMPOSTOPISCOFINSCSLL"));
      DesabilitarCampo(QStringLiteral("VARIACAOIMPOSTOPISCOFINSCSLL"));
    }
  }

  // 5. The accounting switch is set once the office exists.
  EdEnabledField(nClientDataSet["CONTABILIZA"], nClientDataSet.state() != DataSetState::Insert);

  // 6. Accounting histories and tables.
  if (Eh(campo, {"CONTABILIZA"})) {
    if (!todo) ChecarEmpresaFilial();
    const bool on = Contabiliza();
    for (const char* h : HistoricosContabeis) EdEnabledField(nClientDataSet[h], on);
    const auto estado = nClientDataSet.state();
    if (on && (estado == DataSetState::Browse || estado == DataSetState::Edit)) {
      bool ultimo = true;
      for (const char* imp : ImpostosComTabela) {
        if (!AliquotaGravadaNaoZero(QLatin1String(imp))) continue;
        ultimo = AliquotaInformada(QLatin1String(imp));
        HabilitarCampo(tab(imp), ultimo);
      }
      EdEnabledField(nClientDataSet["CODIGOTABCTBFINISSRETIDO"], ultimo);
    } else if (!on) {
      for (const char* t : TabelasContabeis) {
        EdEnabledField(nClientDataSet[t], false);
        EdRequiredField(nClientDataSet[t], false);
      }
      if (PodeLimpar()) {
        for (const char* h : HistoricosContabeis)
          if (!nClientDataSet[h].isNull()) nClientDataSet[h].clear();
        for (const char* t : TabelasContabeis)
          if (!nClientDataSet[t].isNull()) nClientDataSet[t].clear();
      }
    }
    ConfigurarAutoRequerido(campo);
  }

  // 7. Receipt integration fields.
  if (todo)
    for (const char* c : CamposRecebimento) EdEnabledField(nClientDataSet[c], true);

  // 8. Transparency.
  bool transp = todo;
  for (const char* c : CamposTransparencia) transp = transp || Eh(campo, {c});
  if (transp) ConfigurarCamposLeiTransparencia();

  // 9. AEDF code: one municipality's own authorisation.
  if (Eh(campo, {"AEDFESCRIT", "CODIGOESCRIT"})) {
    const Field& escrit = nClientDataSet["CODIGOESCRIT"];
    EdEnabledField(nClientDataSet["AEDFESCRIT"],
                   !escrit.isNull() && RaisDoEscritorio(escrit.asInteger()) == RaisMunicipioAEDF);
  }

  // 10. Municipal taxation code of Simples Nacional offices.
  if (Eh(campo, {"CODIGOTRIBMUNICSIMPLESNACIONAL", "OPTANTESIMPLESNACIONAL", "CODIGOESCRIT"}))
    ConfigurarCodigoTribMunicSimples();

  if (Eh(campo, {"INTEGRARRCTOCAIXA"}) && !todo) AvisarIntegracaoCaixa();
}

void TZuliDMCfgEscritorio::ConfigurarCamposLeiTransparencia() {
  const QString usa = nClientDataSet["USALEITRANSPARENCIA"].asString().trimmed();
  const int t = usa.isEmpty() ? 0 : usa.toInt();
  const QString padrao = nClientDataSet["USAALIQUOTAPADRAOTRANSP"].asString().trimmed();
  const bool p = t == 1 && (padrao.isEmpty() || padrao == QLatin1String("1"));
  HabilitarCampo(QStringLiteral("CODIGOSERVICOIBPT"), t == 2);
  HabilitarCampo(QStringLiteral("CODIGOLEITRANSP"), t != 0);
  EdEnabledField(nClientDataSet["USAALIQUOTAPADRAOTRANSP"], t == 1);
  HabilitarCampo(QStringLiteral("ALIQUOTAPADRAOTRANSP"), p);
  HabilitarCampo(QStringLiteral("VALORLIQUIDOTRANSP"), t == 2 || p);
  HabilitarCampo(QStringLiteral("LEITRANSPITEMNS"), t != 0);
}

void TZuliDMCfgEscritorio::ConfigurarCodigoTribMunicSimples() {
  Field& cod = nClientDataSet["CODIGOTRIBMUNICSIMPLESNACIONAL"];
  const Field& optante = nClientDataSet["OPTANTESIMPLESNACIONAL"];
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  int sistema = 0;
  if (!optante.isNull() && !escrit.isNull() && optante.asString().trimmed() == QLatin1String("1"))
    sistema = PegarSistemaNFSeEscritorio(escrit.asInteger());
  const CapacidadesNFSe capacidades(sistema);
  EdEnabledField(cod, capacidades.usaCodigoTribMunicSimples());
  EdRequiredField(cod, capacidades.exigeCodigoTribMunicSimples());
}

void TZuliDMCfgEscritorio::ChecarEmpresaFilial() {
  if (FChecandoContabiliza || !Contabiliza()) return;
  const Field& escrit = nClientDataSet["CODIGOESCRIT"];
  QVariant lido;
  if (!escrit.isNull())
    lido = nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOEMPRESA, CODIGOESTAB"),
                                           QStringLiteral("CODIGOESCRIT = ?"), {escrit.asInteger()});
  const QVariantList v = lido.toList();
  if (lido.isNull() || v.value(0).isNull() || v.value(1).isNull()) {
    // An imported row is refused instead of changed behind the file's back;
    // an office that is not there is refused by its link.
    if (Importacao()) {
      if (lido.isNull()) return;
      throw EnField(QStringLiteral("CONTABILIZA"), Vdconsts::text("ZuliSCfgEscritorioEmpresaFilial"));
    }
    Ndialogs::nMessageDlg(Vdconsts::text("ZuliSCfgEscritorioEmpresaFilial"), DlgKind::Information,
                          {QStringLiteral("OK")});
    FChecandoContabiliza = true;
    nClientDataSet["CONTABILIZA"].setValue(QStringLiteral("0"));
    FChecandoContabiliza = false;
  }
}

void TZuliDMCfgEscritorio::AvisarIntegracaoCaixa() {
  if (nClientDataSet["INTEGRARRCTOCAIXA"].asString().trimmed() != QLatin1String("0")) return;
  QString texto = QStringLiteral("Escritório configurado para não integrar com o Caixa.");
  for (const ClassListing& c : ListarClasses({Modulo::Zuli}))
    if (c.name == QLatin1String("TZuliDMCfgEscritorio") && !c.menuPath.isEmpty())
      texto += QStringLiteral(" Acesse: ") + c.menuPath;
  Ndialogs::nMessageDlg(texto, DlgKind::Warning, {QStringLiteral("OK")});
}

void TZuliDMCfgEscritorio::ConfigurarAutoRequerido(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoRequerido(campo);
  if (!nClientDataSet.active() || !Eh(campo, {"CONTABILIZA"})) return;
  const bool on = Contabiliza();
  for (const char* h :
       {"CODIGOHISTCTBCLIENTE", "CODIGOHISTCTBFORN", "CODIGOHISTCTBCLIENTERECEB", "CODIGOHISTCTBFORNRECEB"})
    EdRequiredField(nClientDataSet[h], on);
  const auto estado = nClientDataSet.state();
  for (const char* imp : ImpostosComTabela) {
    Field& t = nClientDataSet[QStringLiteral("CODIGOTABCTBFIN") + QLatin1String(imp)];
    if (!on)
      EdRequiredField(t, false);
    else if ((estado == DataSetState::Browse || estado == DataSetState::Edit) &&
             AliquotaGravadaNaoZero(QLatin1String(imp)))
      EdRequiredField(t, AliquotaInformada(QLatin1String(imp)));
  }
}

void TZuliDMCfgEscritorio::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  for (const char* c : {"USALEITRANSPARENCIA", "USAALIQUOTAPADRAOTRANSP", "COMPLHISTCONTCRED"})
    if (nClientDataSet[c].asString().trimmed().isEmpty()) nClientDataSet[c].setValue(QStringLiteral("0"));
}

void TZuliDMCfgEscritorio::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  // The rows the record pages through are kept; the delete action stays off.
  ConfigurarActionForm({TnActBtnForm::Excluir}, false);
  ConfigurarCampo(nullptr);
}

void TZuliDMCfgEscritorio::nClientDataSetBeforePost() {
  // Before the generic required check, so the user reads what accounting needs.
  if (!GetFormInsercao()) ChecarContabilizacao();
  TnDMClientDataSet::nClientDataSetBeforePost();
}

void TZuliDMCfgEscritorio::ChecarContabilizacao() {
  if (!Contabiliza()) return;
  const struct {
    const char* campo;
    const char* rotulo;
  } historicos[] = {
      {"CODIGOHISTCTBCLIENTE", "'Histórico Contábil Cliente'"},
      {"CODIGOHISTCTBFORN", "'Histórico Contábil Fornecedor'"},
      {"CODIGOHISTCTBCLIENTERECEB", "'Histórico Contábil Cliente Recebimento'"},
      {"CODIGOHISTCTBFORNRECEB", "'Histórico Contábil Fornecedor Pagamento'"},
  };
  const auto nulo = [](const char* rotulo) {
    return QStringLiteral("O campo ") + S(rotulo) + QStringLiteral(" não pode ser nulo!");
  };
  for (const auto& h : historicos)
    if (nClientDataSet[h.campo].isNull()) throw EnField(QLatin1String(h.campo), nulo(h.rotulo));
  for (const char* imp : ImpostosSalvar) {
    const QString tabela = QStringLiteral("CODIGOTABCTBFIN") + QLatin1String(imp);
    if (AliquotaGravadaNaoZero(QLatin1String(imp)) && nClientDataSet[tabela].isNull())
      throw EnField(tabela, nulo(QStringLiteral("'Tabela Contábil %1'").arg(QLatin1String(imp)).toUtf8().constData()));
  }
}

void TZuliDMCfgEscritorio::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const struct {
    const char* campo;
    const char* mensagem;
  } planos[] = {
      {"CODIGOCAIXAPLANORCTOJURO", "ZuliSCaixaPlanoJuroSintetico"},
      {"CODIGOCAIXAPLANORCTOMULTA", "ZuliSCaixaPlanoMultaSintetico"},
      {"CODIGOCAIXAPLANORCTODCTO", "ZuliSCaixaPlanoDctoSintetico"},
      {"CODIGOCAIXAPLANORCTOTARIFA", "ZuliSCaixaPlanoTarifa"},
  };
  for (const auto& p : planos) {
    const Field& f = nClientDataSet[p.campo];
    if (f.isNull()) continue;
    const QVariant tipo = nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA"),
                                                          QStringLiteral("CODIGOCONTA = ?"), {f.asInteger()});
    if (!tipo.isNull() && tipo.toInt() == 1) throw EnField(f.name(), Vdconsts::text(p.mensagem));
  }
  const Field& troco = nClientDataSet["CODIGOSERVICOESCRITTROCO"];
  if (!troco.isNull()) {
    const QVariant tipo =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("TIPOSERVICO"),
                                        QStringLiteral("CODIGOSERVICOESCRIT = ?"), {troco.asInteger()});
    if (tipo.isNull() || tipo.toInt() != -2)
      throw EnField(troco.name(), S("O serviço de troco do recebimento deve ser do tipo \"troco\""));
  }
  const struct {
    const char* sufixo;
    const char* grupo;
    const char* nome;
  } codigos[] = {
      {"ISS", "3.01", "ISS"},
      {"IRRF", "1.02", "IRRF"},
      {"INSS", "4.02", "INSS"},
      {"CSLL", "1.11", "CSLL"},
      {"COFINS", "1.11", "COFINS"},
      {"PIS", "1.11", "PIS"},
      {"PISCOFINSCSLL", "1.11", "PIS/COFINS/CSLL"},
  };
  for (const auto& c : codigos) {
    Field& cod = nClientDataSet[QStringLiteral("CODIGOIMPOSTO") + QLatin1String(c.sufixo)];
    if (cod.isNull() || !EdEnabledField(cod)) continue;
    const QVariant var = nClientDataSet[QStringLiteral("VARIACAOIMPOSTO") + QLatin1String(c.sufixo)].value();
    if (!ImpostoDoGrupo(cod.value(), var, QLatin1String(c.grupo)))
      throw EnField(cod.name(),
                    S("Imposto (código de recolhimento e variação) incorreto para %1!").arg(QLatin1String(c.nome)));
  }
  Field& lei = nClientDataSet["CODIGOLEITRANSP"];
  if (nClientDataSet["USALEITRANSPARENCIA"].asString().trimmed() == QLatin1String("1") && !lei.isNull()) {
    const QVariant tipo = EdFindValueDataSetLookup(lei, QStringLiteral("TIPO"));
    if (tipo.isNull() || tipo.toInt() != 1)
      throw EnField(lei.name(), S("A lei da transparência informada possui parâmetros, sendo inválida quando "
                                  "\"Configurado Pelo Usuário\", verifique!"));
  }
}

void TZuliDMCfgEscritorio::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() != UpdateKind::Modify) return;
  const QVariant antigo = delta.oldValue(QStringLiteral("CONTABILIZA"));
  const QVariant novo = delta.newValue(QStringLiteral("CONTABILIZA"));
  if (antigo.toString().trimmed() == novo.toString().trimmed()) return;
  const QVariant escrit = delta.oldValue(QStringLiteral("CODIGOESCRIT"));
  // The general module's settings follow; a database without them has nothing to follow.
  if (!TabelaExiste(nDataSetProvider.conexao(), QStringLiteral("KUXCFGFINANCEIRO"))) return;
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update KUXCFGFINANCEIRO set CONTABILIZA = ? where CODIGOESCRIT = ?"),
      {novo.toString().trimmed().toInt(), escrit.toInt()});
}

static const ClassRegistrar registro({
    .name = "TZuliDMCfgEscritorio",
    .kind = "DM",
    .create = fabrica<TZuliDMCfgEscritorio>,
    .menus = {{.category = Menu::Configuracoes10,
               .caption = "Configuração Escritório",
               .index = 10,
               .imageIndex = 101,
               .modules = {Modulo::Zuli}}},
});
