/*
 * Keeps one finance person's client row in PESSOAFINCLIENTE and carries what was saved on to
 * CLIENTE and SERVICOCONTRATO. A new row is first filled from the person's establishment, then
 * ConfigurarAutoValor supplies what is still blank and ValidarDado throws at the first wrong
 * field. Only after the row is written does nDataSetProviderAfterUpdateRecord copy the changed
 * columns to CLIENTE and then create contracts (insert) or update them (edit). The state and mask
 * kept by MascaraInscrEstadual are shared by the edit mask, the formatting and both registration
 * checks. In the Configurar methods a null field means the whole record, and a given field means
 * that only its own rules run.
 */
#include "ZuliDMPessoaFinCliente.h"
#include "ZuliPkPbMenus.h"

#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/fields.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/session.h>
#include <platform/text.h>

#include <QScopeGuard>
#include <QSqlQuery>

using namespace platform;

namespace {

const QString NomeTabela = QStringLiteral("PESSOAFINCLIENTE");
// PESSOAFINANCEIRO uses the same column name, so ValidarDado also passes this constant as the
// column to look up there.
const QString Chave = QStringLiteral("CODIGOPESSOAFIN");

// A yes/no column holds the text "1" or "0", not a number, so the code compares it as a string. It
// is required, and a new row gets "0".
ColumnDef flag(const char* nome, const char* dicionario, const char* rotulo) {
  return {.name = nome,
          .type = FieldType::FixedString,
          .size = 1,
          .label = rotulo,
          .dictionary = dicionario,
          .required = true,
          .defaultValue = QStringLiteral("0"),
          .pickList = "Sim=1;Não=0"};
}

// What CLIENTE carries of a client's finance data, read by billing and the
// lookups: written with the client row so that both say the same.
const QStringList& ColunasDoCliente() {
  // Each name serves twice, as the field looked up in the delta and as the CLIENTE column in the
  // update, so it must exist under the same spelling in both tables. CODIGOCATEGEMPRESACLIENTE is
  // not listed, so SincronizarCliente does not carry a change of category.
  static const QStringList c{"PAGINAINTERNETCLIENTE",
                             "DATAINICIOATIVCLIENTE",
                             "PRODUTRURAL",
                             "INSCRPROD",
                             "INSCRESTAD",
                             "IRRF",
                             "PIS",
                             "COFINS",
                             "CSLL",
                             "INSS",
                             "HONORARIOBALANCO",
                             "CODIGOCAIXACONTA",
                             "DIAVCTO",
                             "VENCIMENTOFIXOVAR",
                             "VCTOSABDOMFER",
                             "LOCALPRESTACAOSERVICO",
                             "SITUACAOCLIENTE"};
  return c;
}

// Accepts 1 to 31 plus the two special codes: 31 and 98 pass, while 0, 32 and 97 fail. A null day
// has to be sorted out before the call, as ValidarDado does.
bool diaVctoValido(int dia) { return (dia >= 1 && dia <= 31) || dia == 98 || dia == 99; }

// A category may be chosen when the company manager keeps it.
bool CategoriaEhValida(const QVariant& categoria) {
  return nDMSQLDataSet().PegarTemRegistro(QStringLiteral("CATEGEMPRESA"), QStringLiteral("CODIGOCATEGEMPRESA"),
                                          QStringLiteral("CODIGOCATEGEMPRESA = ?"), {categoria});
}

// The category of the person's establishment; 0 when none.
int CategoriaDaEstab(const QVariant& pessoa) {
  // Stays null both when the joins find no row and when the establishment has no category, and
  // either case ends as 0. ConfigurarAutoValor relies on this and takes only a result above 0.
  QVariant v;
  nDMConexao().LerSelecao(QStringLiteral("select es.CODIGOCATEGEMPRESA from PESSOAFINANCEIRO p join ESTAB es on"
                                         " es.CODIGOEMPRESA = p.CODIGOEMPRESA and es.CODIGOESTAB = p.CODIGOESTAB"
                                         " where p.CODIGOPESSOAFIN = ?"),
                          {pessoa}, [&](QSqlQuery& q) {
                            if (q.next()) v = q.value(0);
                          });
  return v.isNull() ? 0 : v.toInt();
}

}  // namespace

TZuliDMPessoaFinCliente::TZuliDMPessoaFinCliente(QObject* parent) : TnDMClientDataSet(parent) {
  SetPerfCadNaoTrazNadaManual(2);
}

// Every name here is also in ColunasDoCliente, so a changed billing column reaches CLIENTE as well
// as the contracts. GerarContratoCliente spells out the same columns itself: a column added here
// must be added there too, or new contracts would start without it.
const QStringList& TZuliDMPessoaFinCliente::ColunasContrato() {
  static const QStringList c{"DIAVCTO",
                             "IRRF",
                             "PIS",
                             "COFINS",
                             "CSLL",
                             "INSS",
                             "HONORARIOBALANCO",
                             "CODIGOCAIXACONTA",
                             "VCTOSABDOMFER",
                             "VENCIMENTOFIXOVAR",
                             "LOCALPRESTACAOSERVICO"};
  return c;
}

const RegisterDef& TZuliDMPessoaFinCliente::Definicao() const { return Tabela(); }

// The definition is built on the first call and then shared by all instances. Being static, it can
// be read without creating the data module, and Definicao returns this same object.
const RegisterDef& TZuliDMPessoaFinCliente::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = NomeTabela,
      .chave = Chave,
      .campos = {
          {.name = "CODIGOPESSOAFIN", .type = FieldType::Integer, .label = "Código", .dictionary = "CODIGOPESSOAFIN",
           .required = true, .rangeMin = 1, .rangeMax = 999999999, .rangeMessage = "Código da pessoa inválido!",
           .maxLength = 9},
          {.name = "PAGINAINTERNETCLIENTE", .type = FieldType::String, .size = 100, .label = "Página Internet",
           .dictionary = "PAGINAINTERESTAB"},
          {.name = "DATAINICIOATIVCLIENTE", .type = FieldType::Date, .label = "Data Início Atividades"},
          {.name = "PRODUTRURAL", .type = FieldType::FixedString, .size = 1, .label = "Agropecuário",
           .required = true, .defaultValue = QStringLiteral("0"), .pickList = "Sim=1;Não=0"},
          {.name = "INSCRPROD", .type = FieldType::String, .size = 20, .label = "Inscrição Produtor"},
          {.name = "INSCRESTAD", .type = FieldType::String, .size = 20, .label = "Inscrição Estadual"},
          flag("IRRF", "IRRF", "IRRF"),
          flag("PIS", "CLIENTE_PIS", "PIS"),
          flag("COFINS", "COFINS", "COFINS"),
          flag("CSLL", "CSLL", "CSLL"),
          flag("INSS", "INSS", "INSS"),
          flag("HONORARIOBALANCO", "HONORARIOBALANCO", "Honorário Balanço"),
          {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Caixa",
           .dictionary = "CODIGOCAIXACONTA", .required = true},
          {.name = "DIAVCTO", .type = FieldType::SmallInt, .label = "Dia Vencimento", .dictionary = "DIAVCTO"},
          {.name = "VENCIMENTOFIXOVAR", .type = FieldType::SmallInt, .label = "Vencimento",
           .dictionary = "VENCIMENTOFIXOVAR", .required = true},
          {.name = "VCTOSABDOMFER", .type = FieldType::SmallInt, .label = "Vencimento Sáb./Dom./Feriado",
           .dictionary = "VCTOSABDOMFER", .required = true},
          {.name = "LOCALPRESTACAOSERVICO", .type = FieldType::FixedString, .size = 1,
           .label = "Local Prestação Serviço", .pickList = "Escritório=E;Cliente=C"},
          {.name = "SITUACAOCLIENTE", .type = FieldType::FixedString, .size = 1, .label = "Situação Cliente",
           .pickList = "SUS=1;Órgãos do poder executivo=2;Bancos=3;Comércio/Indústria=4;"
                       "Poder Legislativo/Judiciário=5;Outros=0"},
          {.name = "CODIGOCATEGEMPRESACLIENTE", .type = FieldType::Integer, .label = "Categoria Empresa",
           .dictionary = "CODIGOCATEGEMPRESACLIENTE", .maxLength = 9},
      },
      .ordem = "T_T.CODIGOPESSOAFIN",
      .cadCons = "TZuliDCPessoaFinCliente",
      .relatorios = {"ZuliRRCliente", "ZuliRRClienteAniversariante"},
  };
  // clang-format on
  return def;
}

// The key may still be null at this point, in which case CarregarDadosEstabelecimento does
// nothing. ConfigurarCampo calls it again once a key is typed in the new row.
void TZuliDMPessoaFinCliente::nClientDataSetNewRecord() {
  TnDMClientDataSet::nClientDataSetNewRecord();
  CarregarDadosEstabelecimento();
  nClientDataSet["PRODUTRURAL"].setValue(QStringLiteral("0"));
}

// A new client starts from its establishment's web page, start of activity
// and state registration; what is typed already stays.
void TZuliDMPessoaFinCliente::CarregarDadosEstabelecimento() {
  const Field& chave = nClientDataSet[Chave];
  if (chave.isNull()) return;
  // Two columns asked for in one call come back as a list in the order of the select: company at
  // 0, establishment at 1.
  const QVariant pessoa =
      nDMSQLDataSet().PegarValorCampo(QStringLiteral("PESSOAFINANCEIRO"), QStringLiteral("CODIGOEMPRESA, CODIGOESTAB"),
                                      QStringLiteral("CODIGOPESSOAFIN = ?"), {chave.asInteger()});
  const QVariantList p = pessoa.toList();
  // A null answer turns into an empty list, so the size test must come before at(), which needs a
  // valid index. Both parts are required because together they identify the ESTAB row.
  if (p.size() < 2 || p.at(1).isNull() || p.at(0).isNull()) return;
  const QVariant estab = nDMSQLDataSet().PegarValorCampo(
      QStringLiteral("ESTAB"), QStringLiteral("PAGINAINTERNET, DATAINICIOATIV, INSCRESTAD"),
      QStringLiteral("CODIGOEMPRESA = ? and CODIGOESTAB = ?"), {p.at(0), p.at(1)});
  const QVariantList e = estab.toList();
  if (e.size() < 3) return;
  // The order must match the columns selected from ESTAB, since the loop pairs them by index:
  // PAGINAINTERNET goes to the first name, DATAINICIOATIV to the second, INSCRESTAD to the third.
  const char* const destinos[] = {"PAGINAINTERNETCLIENTE", "DATAINICIOATIVCLIENTE", "INSCRESTAD"};
  // Silences the INSCRESTAD handler during setValue, so a bad registration in the establishment
  // does not stop the new row from opening. The guard clears the flag on every way out, an
  // exception included.
  FCarregandoEstab = true;
  const auto fim = qScopeGuard([this] { FCarregandoEstab = false; });
  for (int i = 0; i < 3; ++i) {
    Field& f = nClientDataSet[destinos[i]];
    if (f.isNull() && !e.at(i).isNull()) f.setValue(e.at(i));
  }
}

// Besides returning the mask, it refreshes FUltimaUF, so it has to be called before that member is
// used. The reference points to the member itself, whose content changes with the next person.
const QString& TZuliDMPessoaFinCliente::MascaraInscrEstadual() {
  const QVariant pessoa = nClientDataSet[Chave].value();
  if (pessoa == FPessoaDaUF) return FMascaraUF;
  // The person is remembered before the query runs. One without a default address therefore keeps
  // an empty state and mask, and is not looked up again on each call.
  FPessoaDaUF = pessoa;
  FUltimaUF.clear();
  FMascaraUF.clear();
  if (pessoa.isNull()) return FMascaraUF;
  nDMConexao().LerSelecao(
      QStringLiteral("select first 1 en.SIGLAESTADO, uf.MASCINSCRESTAD from PESSOAENDERECO pe join VENDERECO en on"
                     " en.CODIGOENDERECO = pe.CODIGOENDERECO join ESTADO uf on uf.SIGLAESTADO = en.SIGLAESTADO"
                     " where pe.CODIGOPESSOAFIN = ? and pe.PADRAO = 1"),
      {pessoa}, [&](QSqlQuery& q) {
        // No row means no default address, or an address whose state is not in ESTADO, because the
        // joins drop it. State and mask then stay empty.
        if (!q.next()) return;
        FUltimaUF = q.value(0).toString().trimmed();
        FMascaraUF = q.value(1).toString().trimmed();
      });
  return FMascaraUF;
}

// The handler is connected only in the whole-table call. A call for a single field returns first,
// otherwise each one would connect the handler once more.
void TZuliDMPessoaFinCliente::ConfigurarTabela(Field* campo) {
  TnDMClientDataSet::ConfigurarTabela(campo);
  if (campo) return;
  // The clerk hears of a wrong registration at the field, not only on saving.
  nClientDataSet["INSCRESTAD"].onValidate.connect([this](Field& f) {
    const DataSetState estado = nClientDataSet.state();
    // The handler acts only on a value changed in an open edit or insert. An import and the copy
    // from the establishment pass through; ValidarDado checks the copied value later, but leaves
    // out the imported one.
    if (Importacao() || FCarregandoEstab || (estado != DataSetState::Edit && estado != DataSetState::Insert)) return;
    if (!Nutil::ValidarInscrEstSINTEGRA(f.asString(), MascaraInscrEstadual(), FUltimaUF))
      throw EnField(f.name(), Vdconsts::text("HiroSInscrEstadualInvalidaSintegra"));
  });
}

// With INSCRESTAD given, only the mask formatting runs. The defaults further down belong to the
// whole-record call, so clearing one of those fields does not refill it at once.
void TZuliDMPessoaFinCliente::ConfigurarAutoValor(Field* campo) {
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (!campo || campo->name().compare(QLatin1String("INSCRESTAD"), Qt::CaseInsensitive) == 0) {
    Field& ie = nClientDataSet["INSCRESTAD"];
    const QString& mascara = MascaraInscrEstadual();
    if (!ie.isNull() && !mascara.isEmpty()) {
      const QString formatada = Nutil::FormatarConteudoMascara(mascara, ie.asString());
      // Written only when the masked text differs, so a registration already in its final form is
      // not set again.
      if (formatada != ie.asString()) ie.setValue(formatada);
    }
  }
  if (campo) return;
  Field& categoria = nClientDataSet["CODIGOCATEGEMPRESACLIENTE"];
  // The establishment's category is a starting value: it is sought only when a person is known and
  // no category has been chosen, so an existing choice is not replaced.
  if (!nClientDataSet[Chave].isNull() && categoria.isNull()) {
    const int daEstab = CategoriaDaEstab(nClientDataSet[Chave].value());
    if (daEstab > 0) categoria.setValue(daEstab);
  }
  Field& local = nClientDataSet["LOCALPRESTACAOSERVICO"];
  // Blank text counts as unset, as null does. The defaults are codes from the pick lists: "E" is
  // Escritório, and "0" below is Outros.
  if (local.asString().trimmed().isEmpty()) local.setValue(QStringLiteral("E"));
  Field& situacao = nClientDataSet["SITUACAOCLIENTE"];
  if (situacao.asString().trimmed().isEmpty()) situacao.setValue(QStringLiteral("0"));
}

// Each block runs for the whole record or for the one field it depends on. Names are compared in
// upper case, so the block conditions must be written in upper case too.
void TZuliDMPessoaFinCliente::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  const QString nome = campo ? campo->name().toUpper() : QString();
  if (!campo || nome == QLatin1String("PRODUTRURAL")) {
    // The producer registration is open and required only for a rural producer. ValidarDado
    // repeats the rule, and there it also refuses text made of spaces.
    const bool rural = nClientDataSet["PRODUTRURAL"].asString().trimmed() == QLatin1String("1");
    EdRequiredField(nClientDataSet["INSCRPROD"], rural);
    EdEnabledField(nClientDataSet["INSCRPROD"], rural);
  }
  if (!campo || nome == Chave) {
    // The registration is typed through its state's mask, the mask's points kept in the value.
    const QString& mascara = MascaraInscrEstadual();
    // A mask 999.999 becomes "999.999;1;_". When the person's state has no mask, the empty string
    // removes the one left by the previous person.
    Tela(nClientDataSet["INSCRESTAD"]).setEditMask(mascara.isEmpty() ? QString() : mascara + QStringLiteral(";1;_"));
    // Under a master the person is already given, so the key is hidden; opened on its own, the
    // form must show it so that it can be typed.
    const bool semMestre = DmMaster() == nullptr;
    EdVisibleField(nClientDataSet[Chave], semMestre);
    // A key typed in a new row brings its establishment's data along.
    if (campo && nClientDataSet.state() == DataSetState::Insert) CarregarDadosEstabelecimento();
  }
  // The key of this table is the person, so a person has at most one client row. Under a master
  // the condition turns false as soon as the row has its key, while without a master it stays
  // true.
  if (!campo) ConfigurarActionForm({TnActBtnForm::Inserir}, nClientDataSet[Chave].isNull() || DmMaster() == nullptr);
}

void TZuliDMPessoaFinCliente::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  if (!form) return;
  // Details are named by class name as text and tied through CodigoPessoaFin. The compiler does
  // not check these strings, so renaming a class means changing them here too.
  AddInfoDetalhe(QStringLiteral("TZuliDMPESSOAFINCLIENTECUSTO"), QStringLiteral("CodigoPessoaFin"),
                 QStringLiteral("Centros de Custo"));
  AddInfoDetalhe(QStringLiteral("TZuliDMPessoaFinClienteSegmento"), QStringLiteral("CodigoPessoaFin"),
                 QStringLiteral("Segmentos"));
}

// Checks run in order and the first failure throws with its field's name, so the user sees one
// problem at a time. The person check comes before the import test and holds for imports as well;
// the checks after it are for other entries only.
void TZuliDMPessoaFinCliente::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  // Whatever the path, a client is a finance person.
  const Field& chave = nClientDataSet[Chave];
  if (!chave.isNull() && !nDMSQLDataSet().PegarTemRegistro(QStringLiteral("PESSOAFINANCEIRO"), Chave,
                                                           QStringLiteral("CODIGOPESSOAFIN = ?"), {chave.asInteger()}))
    throw EnField(chave.name(),
                  FormatarMensagem(QStringLiteral("A pessoa %d não está cadastrada."), {chave.asInteger()}));
  if (Importacao()) return;
  const Field& dia = nClientDataSet["DIAVCTO"];
  // No due day is allowed. GerarContratoCliente then leaves the column out of the insert.
  if (!dia.isNull() && !diaVctoValido(dia.asInteger()))
    throw EnField(dia.name(), Vdconsts::text("ZuliSServicoContratoDiaVcto"));
  const Field& ie = nClientDataSet["INSCRESTAD"];
  // Fetched before the check because this call also brings FUltimaUF, passed below, up to date for
  // the current person.
  const QString& mascara = MascaraInscrEstadual();
  if (!Nutil::ValidarInscrEstSINTEGRA(ie.asString(), mascara, FUltimaUF))
    throw EnField(ie.name(), Vdconsts::text("HiroSInscrEstadualInvalidaSintegra"));
  const Field& categoria = nClientDataSet["CODIGOCATEGEMPRESACLIENTE"];
  // Only a new or changed category is checked. A client whose old category has since left
  // CATEGEMPRESA can still be saved while that field is left alone.
  const bool novaCategoria =
      nClientDataSet.state() == DataSetState::Insert || categoria.value() != categoria.oldValue();
  if (novaCategoria && !categoria.isNull() && !CategoriaEhValida(categoria.value()))
    throw EnField(categoria.name(), QStringLiteral("Categoria selecionada é inválida!"));
  const Field& prod = nClientDataSet["INSCRPROD"];
  if (nClientDataSet["PRODUTRURAL"].asString().trimmed() == QLatin1String("1") && prod.asString().trimmed().isEmpty())
    throw EnField(prod.name(), QStringLiteral("Informe a inscrição de produtor rural do cliente."));
}

// Runs once the client row itself has been written. A deletion changes neither CLIENTE nor the
// contracts here. An insert may ask about new contracts, while an edit updates the existing ones
// without asking.
void TZuliDMPessoaFinCliente::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  if (delta.kind() == UpdateKind::Delete) return;
  SincronizarCliente(delta);
  if (delta.kind() == UpdateKind::Insert)
    GerarContratoCliente(delta);
  else
    AtualizarContratosCliente(delta);
}

// Builds one update from the changed columns only. Column names come from the fixed list and
// values go in as binds, so no typed text enters the SQL. A cleared field is written as null,
// unlike in AtualizarContratosCliente.
void TZuliDMPessoaFinCliente::SincronizarCliente(const Delta& delta) {
  QStringList sets;
  QVariantList binds;
  for (const QString& c : ColunasDoCliente()) {
    if (!delta.changed(c)) continue;
    QVariant v = delta.PegarValorDelta(c);
    // The flag is text in this table but is bound as an integer for CLIENTE: "1" becomes 1. Null
    // is kept apart, since toInt() would turn it into 0.
    if (c == QLatin1String("PRODUTRURAL") && !v.isNull()) v = v.toString().trimmed().toInt();
    sets << c + QStringLiteral(" = ?");
    binds << v;
  }
  // With nothing changed the statement would have an empty set list, which is not valid SQL.
  if (sets.isEmpty()) return;
  // The key goes last to match the where placeholder. With IRRF and DIAVCTO changed, the text is
  // "set IRRF = ?, DIAVCTO = ? where CODIGOCLIENTE = ?" and there are three binds.
  binds << delta.PegarValorDelta(Chave);
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update CLIENTE set %1 where CODIGOCLIENTE = ?").arg(sets.join(QStringLiteral(", "))), binds);
}

// Settles which offices are wanted, keeps those that exist, then inserts one contract for each
// office that has none for this client. Leaving early skips the contracts but does not undo the
// client row.
void TZuliDMPessoaFinCliente::GerarContratoCliente(const Delta& delta) {
  const int cliente = delta.PegarValorDelta(Chave).toInt();
  // The answer is the position of the button: 0 is "Sim", and anything else leaves without
  // contracts.
  if (Ndialogs::nMessageDlg(QStringLiteral("Deseja gerar o contrato do cliente?"), DlgKind::Confirmation,
                            {QStringLiteral("Sim"), QStringLiteral("Não")}) != 0)
    return;
  QString escritorios;
  // An unattended import takes the selection's office, or the only office there is.
  if (!PodeConfigurarVisual() && Importacao()) {
    const QVariant daSelecao = TnSelecao::GetParams().value(QStringLiteral("CodigoEscrit"));
    if (!daSelecao.isNull() && daSelecao.toInt() > 0)
      escritorios = QString::number(daSelecao.toInt());
    else if (nDMSQLDataSet().PegarQtdRegistro(QStringLiteral("ESCRITORIO"), QStringLiteral("*"), {}) == 1)
      escritorios =
          nDMSQLDataSet().PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("CODIGOESCRIT"), {}).toString();
  }
  // Reached by a user at the screen, and also by an import that found neither a selected office
  // nor a single one. Cancelling the choice ends without contracts.
  if (escritorios.isEmpty()) {
    const auto escolha = Ndialogs::SolicitarDado(
        QStringLiteral("CodigoEscrit"), QStringLiteral("Selecione o escritório para lançamento do contrato..."));
    if (!escolha) return;
    escritorios = *escolha;
  }
  TnDMConexao& con = nDataSetProvider.conexao();
  // Only integers and ranges pass; the condition carries no typed text.
  QVariantList binds;
  const QString condicao = Nutilinclusao::FilterInterval(QStringLiteral("CODIGOESCRIT"), escritorios,
                                                         Nutilinclusao::tiNumeric, false, &binds);
  // Holds the offices that really exist among those asked for: with offices 1, 2 and 5 on file, a
  // choice of 1 to 3 leaves 1 and 2. Code 0 is dropped. An empty condition skips the query, so the
  // error message below covers that case too.
  QList<int> existentes;
  if (!condicao.isEmpty())
    con.LerSelecao(QStringLiteral("select CODIGOESCRIT from ESCRITORIO where ") + condicao +
                       QStringLiteral(" order by CODIGOESCRIT"),
                   binds, [&](QSqlQuery& q) {
                     while (q.next())
                       if (q.value(0).toInt() != 0) existentes << q.value(0).toInt();
                   });
  if (existentes.isEmpty()) {
    Ndialogs::nMessageDlg(
        QStringLiteral("Não há escritórios válidos selecionados. O(s) contrato(s) não será(ão) gerado(s)."),
        DlgKind::Error, {QStringLiteral("Ok")});
    return;
  }
  const QVariantList baixa =
      nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("CLIENTE"), QStringLiteral("DATABAIXACLIENTE, OBSERVBAIXACLIENTE"),
                           QStringLiteral("CODIGOCLIENTE = ?"), {cliente})
          .toList();
  // value() gives a null variant when the list is shorter, so a client without a CLIENTE row
  // simply has no closing date or note.
  const QVariant dataBaixa = baixa.value(0);
  const QString obs = baixa.value(1).toString().trimmed();
  const QVariant dia = delta.PegarValorDelta(QStringLiteral("DIAVCTO"));
  for (int escrit : existentes) {
    // A contract the office already holds is the client's own: it stays as it is.
    if (nDMSQLDataSet().PegarTemRegistro(QStringLiteral("SERVICOCONTRATO"), QStringLiteral("CODIGOCLIENTE"),
                                         QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"), {escrit, cliente}))
      continue;
    // Names and values grow side by side and are matched by position, so each name added needs its
    // value added at the same point.
    QStringList colunas{QStringLiteral("CODIGOESCRIT"), QStringLiteral("CODIGOCLIENTE")};
    QVariantList valores{escrit, cliente};
    for (const char* c : {"IRRF", "PIS", "COFINS", "CSLL", "INSS", "HONORARIOBALANCO", "CODIGOCAIXACONTA",
                          "VCTOSABDOMFER", "VENCIMENTOFIXOVAR", "LOCALPRESTACAOSERVICO"}) {
      colunas << QString::fromLatin1(c);
      valores << delta.PegarValorDelta(QString::fromLatin1(c));
    }
    // Without a due day the contract's own default stands.
    if (!dia.isNull()) {
      colunas << QStringLiteral("DIAVCTO");
      valores << dia;
    }
    colunas << QStringLiteral("DATABAIXACLIENTE") << QStringLiteral("OBSERVBAIXACLIENTE");
    // An absent date or note is bound as a null that still carries its type, date or string. A
    // note of only spaces is stored as null too.
    valores << (dataBaixa.isNull() ? QVariant(QMetaType(QMetaType::QDate)) : dataBaixa)
            << (obs.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(obs));
    QStringList marcas;
    // One placeholder for each column: 15 with a due day, 14 without.
    for (int i = 0; i < colunas.size(); ++i) marcas << QStringLiteral("?");
    con.ExecuteDirect(QStringLiteral("insert into SERVICOCONTRATO (%1) values (%2)")
                          .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                      valores);
  }
}

// Every contract of the client, in every office, takes the billing columns
// the client row changed; the others keep what each contract says.
void TZuliDMPessoaFinCliente::AtualizarContratosCliente(const Delta& delta) {
  QStringList sets;
  QVariantList binds;
  for (const QString& c : ColunasContrato()) {
    if (!delta.changed(c)) continue;
    const QVariant v = delta.PegarValorDelta(c);
    // A cleared field therefore reaches CLIENTE as null while the contracts keep their last value.
    // If DIAVCTO is cleared and IRRF set to "1", only IRRF goes to the contracts.
    if (v.isNull()) continue;  // the contract's columns are all required
    sets << c + QStringLiteral(" = ?");
    binds << v;
  }
  // Also the way out when every changed billing column was cleared.
  if (sets.isEmpty()) return;
  binds << delta.PegarValorDelta(Chave);
  nDataSetProvider.conexao().ExecuteDirect(
      QStringLiteral("update SERVICOCONTRATO set %1 where CODIGOCLIENTE = ?").arg(sets.join(QStringLiteral(", "))),
      binds);
}

// Registers the class while static objects are being built, so it can later be created from its
// name.
static const ClassRegistrar registro(ClasseOculta("TZuliDMPessoaFinCliente", "DM", fabrica<TZuliDMPessoaFinCliente>,
                                                  {.caption = "Cliente", .modules = {Modulo::Zuli, Modulo::nKux}},
                                                  // a detail of the person register: its right
                                                  "TDabuDMPESSOA"));
