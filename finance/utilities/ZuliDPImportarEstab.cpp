/*
 * Turns the head establishment of each company into a finance customer. Executar reads the
 * candidates, passes over those already in PESSOAFINANCEIRO and opens a transaction for each of
 * the others, in which ImportarEstab writes the person, address, contacts and customer under one
 * shared code. A true result is committed, while a false one or an Error is rolled back and the
 * loop moves on to the next. Two counters, imported and refused, choose the closing message.
 */
#include "ZuliDPImportarEstab.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QRegularExpression>

#include "ZuliDPImportarFornecedorCliente.h"
#include "ZuliEnderecoPessoa.h"
#include "ZuliPkMenus.h"

using namespace platform;

namespace {

// Ends inside its where clause so that Executar can append a further condition and the ordering.
// The left join keeps an establishment whose company row is missing; its name then arrives empty
// and ImportarEstab refuses it with a message. Column names have to match those in MapearFields.
const QString kConsulta = QStringLiteral(
    "select es.CODIGOEMPRESA, es.CODIGOESTAB, es.NOMEFANTASIA, em.NOMEEMPRESA, tl.DESCRTIPOLOGRAD, es.ENDERECOESTAB,"
    " es.NUMENDERESTAB, es.COMPLENDERESTAB, es.BAIRROENDERESTAB, es.SIGLAESTADO, es.CODIGOMUNIC, es.CEPENDERESTAB,"
    " es.DDDFONE, es.NUMEROFONE, es.EMAIL, es.PAGINAINTERNET, es.DATAINICIOATIV, es.TIPOINSCR, es.INSCRFEDERAL,"
    " es.INSCRESTAD from ESTAB es"
    " join TIPOLOGRADOURO tl on tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD"
    " left join EMPRESA em on em.CODIGOEMPRESA = es.CODIGOEMPRESA"
    " where es.CODIGOESTAB = 1");

// The company code is padded to four digits, so company 12 named ALFA reads "Empresa 0012 - ALFA,
// estabelecimento 1".
QString rotulo(const TZuliDPImportarEstab::Estab& e) {
  return QStringLiteral("Empresa %1 - %2, estabelecimento %3")
      .arg(e.CODIGOEMPRESA, 4, 10, QChar('0'))
      .arg(e.NOMEEMPRESA.trimmed())
      .arg(e.CODIGOESTAB);
}

// Blank text becomes a null that still carries the string type, so optional columns hold NULL and
// not an empty string. Other text is trimmed.
QVariant textoOuNulo(const QString& t) {
  return t.trimmed().isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t.trimmed());
}

}  // namespace

// Ties the columns of kConsulta to the members of Estab for the Map call in Executar. The table is
// built on the first call and shared afterwards, and a column added to the query needs its pair
// here to be carried along.
const FieldMapper<TZuliDPImportarEstab::Estab>& TZuliDPImportarEstab::Estab::MapearFields() {
  static const FieldMapper<Estab> m{
      {"CODIGOEMPRESA", &Estab::CODIGOEMPRESA},
      {"CODIGOESTAB", &Estab::CODIGOESTAB},
      {"NOMEFANTASIA", &Estab::NOMEFANTASIA},
      {"NOMEEMPRESA", &Estab::NOMEEMPRESA},
      {"DESCRTIPOLOGRAD", &Estab::DESCRTIPOLOGRAD},
      {"ENDERECOESTAB", &Estab::ENDERECOESTAB},
      {"NUMENDERESTAB", &Estab::NUMENDERESTAB},
      {"COMPLENDERESTAB", &Estab::COMPLENDERESTAB},
      {"BAIRROENDERESTAB", &Estab::BAIRROENDERESTAB},
      {"SIGLAESTADO", &Estab::SIGLAESTADO},
      {"CODIGOMUNIC", &Estab::CODIGOMUNIC},
      {"CEPENDERESTAB", &Estab::CEPENDERESTAB},
      {"DDDFONE", &Estab::DDDFONE},
      {"NUMEROFONE", &Estab::NUMEROFONE},
      {"EMAIL", &Estab::EMAIL},
      {"PAGINAINTERNET", &Estab::PAGINAINTERNET},
      {"DATAINICIOATIV", &Estab::DATAINICIOATIV},
      {"TIPOINSCR", &Estab::TIPOINSCR},
      {"INSCRFEDERAL", &Estab::INSCRFEDERAL},
      {"INSCRESTAD", &Estab::INSCRESTAD},
  };
  return m;
}

TZuliDPImportarEstab::TZuliDPImportarEstab() {
  SetMsgExibir(true);
  // One transaction per establishment.
  FNaoCriarTrans = true;
}

void TZuliDPImportarEstab::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  // Hidden from the user: a caller can set it to restrict the run to the company of one office.
  // Left blank, the run covers the head establishments of all companies.
  params.AddParam({.alias = "pCodigoEscrit", .kind = TnTipoParam::ntpInteiro, .position = 0, .visible = false});
  params.AddParam({.alias = "pCodigoCaixaConta",
                   .caption = "Caixa Conta",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 1,
                   .dictionary = "CODIGOCAIXACONTA",
                   .required = true});
  params.AddParam({.alias = "pDiaVcto",
                   .caption = "Número Dias Vencimento",
                   .kind = TnTipoParam::ntpInteiro,
                   .position = 2,
                   .dictionary = "DICINTEIRO2",
                   .required = true,
                   .hint = "Número de dias, a partir da data base, para gerar o vencimento"});
}

void TZuliDPImportarEstab::Executar() {
  TnDMPowerParam::Executar();
  bool ok = false;
  // One account: a selection of several is no account.
  const int caixa = Param("pCodigoCaixaConta").GetAsString().trimmed().toInt(&ok);
  // Text such as "3;5" fails to convert as a whole and is refused, not cut down to 3. Zero and
  // negative codes are refused too.
  if (!ok || caixa <= 0)
    throw EnParam("pCodigoCaixaConta", QStringLiteral("Caixa Conta: informe uma única conta caixa."));
  // Zero days is accepted, which puts no days between base date and due date; negative or
  // non-numeric text is not.
  const int dia = Param("pDiaVcto").GetAsString().trimmed().toInt(&ok);
  if (!ok || dia < 0) throw EnParam("pDiaVcto", QStringLiteral("Número Dias Vencimento: informe um número de dias."));
  if (nDMSQLDataSet().PegarQtdRegistro("ESCRITORIO", "CODIGOESCRIT", QString()) == 0) {
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Não existe escritórios cadastrados!"));
    return;
  }
  QString sql = kConsulta;
  QVariantList binds;
  const QString escrit = Param("pCodigoEscrit").GetAsString().trimmed();
  if (!escrit.isEmpty()) {
    // The parameter holds an office while the establishments are keyed by company, so the subquery
    // translates one into the other.
    sql += " and es.CODIGOEMPRESA = (select CODIGOEMPRESA from ESCRITORIO where CODIGOESCRIT = ?)";
    binds << escrit.toLongLong();
  }
  std::unique_ptr<Dataset> estabs = Nutildb::ExecutarSQL(sql + " order by es.CODIGOEMPRESA", binds);
  // Reset for each run, so the general warning about duplicated persons can appear once again.
  FAvisouPessoaDuplicada = false;
  int importados = 0;
  int recusados = 0;
  for (estabs->first(); !estabs->eof(); estabs->next()) {
    const Estab& e = estabs->Map<Estab>();
    // Already a finance person: imported by an earlier run.
    if (nDMSQLDataSet().PegarTemRegistro("PESSOAFINANCEIRO", "*", "CODIGOEMPRESA = ? and CODIGOESTAB = ?",
                                         {e.CODIGOEMPRESA, e.CODIGOESTAB}))
      continue;
    // Opened only after the check for an existing person, so skipped rows cost no transaction.
    // Since each establishment has its own, a refusal undoes just its own inserts and earlier
    // imports stay.
    TransactionGuard trans;
    try {
      if (ImportarEstab(e, caixa, dia)) {
        trans.commit();
        ++importados;
      } else {
        trans.rollback();
        ++recusados;
      }
    } catch (const Error& erro) {
      // Only an Error counts as a refusal that lets the loop go on; an exception of another type
      // leaves Executar.
      trans.rollback();
      ++recusados;
      Msg(TnTipoMensagem::ntMsgErro, QStringLiteral("%1: %2").arg(rotulo(e), erro.mensagem()));
    }
  }
  Nutildb::DestruirSQL(estabs);
  // Skipped establishments touch neither counter, so both at zero means there was nothing new.
  // With 0 imported and 2 refused the count message is used instead, after the messages that
  // explained each refusal.
  if (importados == 0 && recusados == 0)
    Msg(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhum estabelecimento matriz a importar: todos já são clientes."));
  else
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1 estabelecimento(s) importado(s).").arg(importados));
  Msg(TnTipoMensagem::ntMsgConfirmacao, QStringLiteral("Concluído!"));
}

// Writes everything for one establishment but leaves the outer transaction to the caller. It
// returns false when the person is ambiguous, having already told the user, and throws when
// required data is missing or an insert outside the contacts fails. Both required fields are
// tested before a code is drawn or a row written.
bool TZuliDPImportarEstab::ImportarEstab(const Estab& e, int caixa, int diaVcto) {
  if (e.NOMEEMPRESA.trimmed().isEmpty()) throw Error(QStringLiteral("Nome da empresa (NOMEEMPRESA) não informado."));
  if (e.INSCRFEDERAL.trimmed().isEmpty()) throw Error(QStringLiteral("CNPJ/CPF (INSCRFEDERAL) não informado."));
  // A number held by several suite persons names no one person: the establishment waits for the user.
  auto pessoas = nDMConexao().ExecuteQueryView(
      "select CODIGOPESSOA, NOMEPESSOA from PESSOA where INSCRFEDERAL = ? order by CODIGOPESSOA", {e.INSCRFEDERAL});
  if (pessoas->recordCount() > 1) {
    // The general explanation is given once per run, while the list of matching persons below is
    // given for each establishment concerned.
    if (!FAvisouPessoaDuplicada) Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSImpClientePessoa"));
    FAvisouPessoaDuplicada = true;
    QStringList nomes;
    for (pessoas->first(); !pessoas->eof(); pessoas->next())
      nomes << QStringLiteral("%1 - %2")
                   .arg(pessoas->field("CODIGOPESSOA").asInteger(), 8, 10, QChar('0'))
                   .arg(pessoas->field("NOMEPESSOA").asString());
    Msg(TnTipoMensagem::ntMsgInformacao, QStringLiteral("%1, CNPJ/CPF (INSCRFEDERAL) %2: não importado (%3)")
                                             .arg(rotulo(e), e.INSCRFEDERAL, nomes.join("; ")));
    return false;
  }
  pessoas->first();
  // One match links the new rows to that person. With no match a typed null is bound, here and in
  // CLIENTE, and the import still goes on.
  const QVariant pessoa =
      pessoas->recordCount() == 1 ? pessoas->field("CODIGOPESSOA").value() : QVariant(QMetaType::fromType<int>());
  // This code becomes the key of the finance person, of its address and contacts, and of the
  // CLIENTE row. The person is inserted first because the other rows refer to it by this number.
  const qint64 c = nDMSQLDataSet().PegarProximoCodigo("PESSOAFINANCEIRO", "CODIGOPESSOAFIN", QString(), 0, 1);
  // A missing TIPOINSCR is written as 2, and the CLIENTE insert below uses the same default; the
  // two have to agree for the same customer.
  nDMConexao().ExecuteDirect(
      "insert into PESSOAFINANCEIRO (CODIGOPESSOAFIN, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA, NOME, NOMEFANTASIA,"
      " TIPOINSCFEDERAL, INSCFEDERAL, DTCADASTRO) values (?, ?, ?, ?, ?, ?, ?, ?, current_date)",
      {c, e.CODIGOEMPRESA, e.CODIGOESTAB, pessoa, e.NOMEEMPRESA.trimmed(), textoOuNulo(e.NOMEFANTASIA),
       e.TIPOINSCR.value_or(2), e.INSCRFEDERAL.trimmed()});
  // Without a municipality or a street no address is written and the customer is imported without
  // one. This test is also what allows CODIGOMUNIC to be dereferenced below.
  if (e.CODIGOMUNIC && !e.ENDERECOESTAB.trimmed().isEmpty()) {
    zuli::EnderecoPessoa end;
    end.codigoPessoaFin = c;
    end.tipoLogradouro = e.DESCRTIPOLOGRAD.trimmed();
    end.logradouro = e.ENDERECOESTAB.trimmed();
    end.numero = e.NUMENDERESTAB;
    end.complemento = e.COMPLENDERESTAB;
    end.bairro = e.BAIRROENDERESTAB.trimmed();
    end.siglaEstado = e.SIGLAESTADO;
    end.codigoMunic = *e.CODIGOMUNIC;
    end.cep = e.CEPENDERESTAB;
    zuli::GravarEnderecoPessoa(end);
  }
  // Contacts are numbered within their person: the subquery gives 1 for the first and one more
  // than the highest after that. This is why the person's code is bound twice.
  const QString contato =
      "insert into PESSOACONTATO (CODIGOPESSOAFIN, CODIGOPESSOACONTATO, TIPOCONTATO, VALOR, MSN, EDOC, DTCADASTRO)"
      " values (?, (select coalesce(max(CODIGOPESSOACONTATO), 0) + 1 from PESSOACONTATO where CODIGOPESSOAFIN = ?),"
      " ?, ?, '0', '0', current_date)";
  // Each contact gets a guard of its own inside the establishment's transaction. A refused contact
  // is reported and not rethrown, so it does not cost the customer the import.
  const auto inserir = [&](int tipo, const QString& valor) {
    TransactionGuard g;
    try {
      nDMConexao().ExecuteDirect(contato, {c, c, tipo, valor});
      g.commit();
    } catch (const Error& erro) {
      Msg(TnTipoMensagem::ntMsgInformacao,
          QStringLiteral("%1: contato \"%2\" não importado: %3").arg(rotulo(e), valor, erro.mensagem()));
    }
  };
  const QString numero = e.NUMEROFONE.trimmed();
  if (!numero.isEmpty()) {
    // Only digits are counted, so "3333-444" has 7 and draws the warning, yet it is still stored.
    const QString digitos = Nutil::SoDigitos(numero);
    // Kept as read: a short number is the user's to complete, not ours to invent.
    if (digitos.size() < 8)
      Msg(TnTipoMensagem::ntMsgAviso,
          QStringLiteral("%1: telefone (NUMEROFONE) \"%2\" com menos de 8 dígitos.").arg(rotulo(e), numero));
    inserir(ZuliTipoContato::Telefone, MascaraTelefone(e.DDDFONE, numero));
  }
  // One field may hold several addresses split by semicolons, each becoming a contact; blank
  // pieces are dropped, so "a;;b" gives two.
  for (const QString& item : Nutil::StrToStrArray(e.EMAIL, ";"))
    if (!item.trimmed().isEmpty()) inserir(ZuliTipoContato::Email, item.trimmed());
  // Fixed values stand between the question marks, so the binds follow the marks and not the
  // column list: after the first six comes the literal 0 for PRODUTRURAL, and the seventh bind
  // goes to PAGINAINTERNETCLIENTE. A column added here needs its value at the same position, and
  // its bind too if it is not a literal.
  nDMConexao().ExecuteDirect(
      "insert into CLIENTE (CODIGOCLIENTE, RAZAOSOCIALCLIENTE, NOMEFANTASIACLIENTE, TIPOINSCR, INSCRFEDERAL,"
      " INSCRESTAD, PRODUTRURAL, PAGINAINTERNETCLIENTE, CODIGOEMPRESA, CODIGOESTAB, CODIGOPESSOA,"
      " DATAINICIOATIVCLIENTE, SITUACAOCLIENTE, CODIGOCAIXACONTA, DIAVCTO, VENCIMENTOFIXOVAR, VCTOSABDOMFER,"
      " LOCALPRESTACAOSERVICO, IRRF, PIS, COFINS, CSLL, INSS, HONORARIOBALANCO)"
      " values (?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, '0', ?, ?, 0, 0, 'E', '1', '1', '1', '1', '1', '1')",
      {c, e.NOMEEMPRESA.trimmed(), textoOuNulo(e.NOMEFANTASIA), e.TIPOINSCR.value_or(2), e.INSCRFEDERAL.trimmed(),
       textoOuNulo(e.INSCRESTAD), textoOuNulo(e.PAGINAINTERNET), e.CODIGOEMPRESA, e.CODIGOESTAB, pessoa,
       e.DATAINICIOATIV ? QVariant(*e.DATAINICIOATIV) : QVariant(QMetaType::fromType<QDate>()), caixa, diaVcto});
  return true;
}

static const ClassRegistrar registro{{
    .name = "TZuliDPImportarEstab",
    .kind = "DP",
    .create = fabrica<TZuliDPImportarEstab>,
    .menus = {{.category = ZuliPkMenu::Cadastros01_Clientes20,
               .caption = "Importar Empresa Matriz para Clientes",
               .index = 35,
               .separador = true,
               .modules = {Modulo::Zuli}}},
}};
