#include "ZuliOrigemRemessa.h"

#include <platform/finance/nosso_numero.h>
#include "ZuliSelecaoBoleto.h"

#include <platform/inscricao.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/dialogs.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include <QScopeGuard>

#include <algorithm>

using namespace platform;
using namespace platform::Nutil;
using namespace platform::Vdsfuncoes_u;

namespace {

QString Texto(const Dataset& ds, const char* campo) { return ds.field(QLatin1String(campo)).asString(); }

// An incomplete postal code: anything but eight digits.
bool CepIncompleto(const QString& cep) { return TirarMascaraCEP(cep).size() != 8; }

int NumeroCasa(const QVariant& v) {
  bool ok = false;
  const int n = v.toString().trimmed().toInt(&ok);
  return ok ? n : 0;
}

QString Param(const TnpqPowerParam& p, const char* alias) {
  const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(alias));
  return i ? i->GetAsString().trimmed() : QString();
}

}  // namespace

void TnOrigemRemessa::AdicionarMsgLista(TnTipoMensagem tipo, const QString& texto) {
  if (FMsgExibir && FMsgLista) FMsgLista->add(tipo, texto);
}

qint64 TnOrigemRemessa::ProximoNossoNumero(int caixaConta) {
  return nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("CONTARECEBER"), QStringLiteral("NOSSONUMERO"),
                                            QStringLiteral("CODIGOCAIXACONTA = ?"), 0, 1, {caixaConta});
}

bool TnOrigemRemessa::VerificarDadosFaltantes(QStringList& linhas) {
  auto ds = nDMConexao().ExecuteQueryView(
      QStringLiteral("select first 1 E.CODIGOESTAB, E.CODIGOEMPRESA, CC.CODIGOBANCO, CC.NUMEROAGENCIA, "
                     "C.CODIGOMUNIC, C.SIGLAESTADO, ES.CODIGOTIPOLOGRAD, TL.CODIGOTIPOLOGRAD as TIPOLOGRAD "
                     "from CONTARECEBER CR "
                     "inner join ESCRITORIO E on E.CODIGOESCRIT = CR.CODIGOESCRIT "
                     "left join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB "
                     "left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD "
                     "left join CAIXACONTA CC on CC.CODIGOCAIXACONTA = ? "
                     "inner join CLIENTE C on C.CODIGOCLIENTE = CR.CODIGOCLIENTE "
                     "where CR.CODIGOESCRIT = ?"),
      {FCodigoCaixaConta, FCodigoEscrit});
  const bool vazio = ds->isEmpty();
  const auto nulo = [&](int i) { return vazio || ds->field(i).isNull(); };
  const char* textos[] = {"Código da Filial em Escritório",      "Codigo da Empresa em Escritório",
                          "Código do Banco em Contas a Receber", "Número da Agência em Contas a Receber",
                          "Código do Município em Cliente",      "Sigla do Estado em Cliente"};
  for (int i = 0; i < 6; ++i)
    if (nulo(i)) linhas << QString::fromUtf8(textos[i]) + QStringLiteral("\r\n");
  // A street type without its row would leave the office's address without it.
  if (!vazio && (ds->field(6).isNull() || ds->field(7).isNull()))
    linhas << QStringLiteral("Tipo de Logradouro da Filial em Escritório\r\n");
  return linhas.isEmpty();
}

std::unique_ptr<Dataset> TnOrigemRemessa::AbrirConsulta() {
  const QVariantList conta =
      nDMSQLDataSet()
          .PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOBANCO, NUMEROCONVENIO"),
                           QStringLiteral("CODIGOCAIXACONTA = ?"), {FCodigoCaixaConta})
          .toList();
  FCodigoBanco = conta.value(0).toInt();
  FConvenio = conta.value(1);
  if (FConvenio.isNull()) throw Error(Vdconsts::text("ZuliSRemessaConvenio"));

  // The office and the cash account are the same for every title: read once,
  // beside the titles, rather than joined to each of them.
  FConta = nDMConexao().ExecuteQueryView(
      QStringLiteral(
          "select CC.CODIGOBANCO, ES.TIPOINSCR, ES.INSCRFEDERAL, CC.NUMEROAGENCIA, CC.NUMEROCONTA, CC.DIGITOCONTA, "
          "CC.NUMEROCONVENIOREMESSA, CC.NUMEROCONVENIO, CC.CODIGOCEDENTE, AG.DIGITOAGENCIA, PF.NOME as NOMEESCRIT, "
          "E.CODIGOESCRIT, B.NOMEBANCO, B.POSTOBENEFICIARIO as BANCOPOSTOBENEF, CC.POSTOBENEFICIARIO, "
          "CC.TAXAJUROCONTA, CC.TAXAMULTACONTA, CC.TARIFABANCARIA, TL.DESCRTIPOLOGRAD, ES.NUMENDERESTAB, "
          "ES.ENDERECOESTAB, ES.CEPENDERESTAB, ES.COMPLENDERESTAB, ES.BAIRROENDERESTAB, "
          "ES.SIGLAESTADO as ESTADOESCRIT, ME.NOMEMUNIC as MUNICESCRIT "
          "from ESCRITORIO E "
          "left join PESSOAFINANCEIRO PF on PF.CODIGOPESSOAFIN = E.CODIGOESCRIT "
          "left join ESTAB ES on ES.CODIGOEMPRESA = E.CODIGOEMPRESA and ES.CODIGOESTAB = E.CODIGOESTAB "
          "left join TIPOLOGRADOURO TL on TL.CODIGOTIPOLOGRAD = ES.CODIGOTIPOLOGRAD "
          "left join CAIXACONTA CC on CC.CODIGOCAIXACONTA = ? "
          "left join AGENCIA AG on AG.CODIGOBANCO = CC.CODIGOBANCO and AG.NUMEROAGENCIA = CC.NUMEROAGENCIA "
          "left join BANCO B on B.CODIGOBANCO = AG.CODIGOBANCO "
          "left join MUNICIPIO ME on ME.CODIGOMUNIC = ES.CODIGOMUNIC and ME.SIGLAESTADO = ES.SIGLAESTADO "
          "where E.CODIGOESCRIT = ?"),
      {FCodigoCaixaConta, FCodigoEscrit});

  const TnpqPowerParam& p = *Params();
  // The titles alone: their clients are read once each (LerClientes), not
  // joined to every title of the same client.
  QString sql = QStringLiteral(
      "select CR.VALORCR, CR.NOSSONUMERO, CR.CODIGOCAIXACONTA as CAIXACONTATITULO, CR.NUMERODCTOCR, CR.DATAVCTOCR, "
      "CR.DATAEMISSAOCR, CR.CODIGOCLIENTE as CLIENTETITULO "
      "from CONTARECEBER CR "
      "where CR.CODIGOESCRIT = ? and CR.STATUSCR <> 3");
  QVariantList binds{FCodigoEscrit};
  // Each title once, however many contracts its client has with this account.
  if (FFiltrarCliente) {
    sql += QStringLiteral(
        " and exists (select 1 from SERVICOCONTRATO SC where SC.CODIGOCLIENTE = CR.CODIGOCLIENTE "
        "and SC.CODIGOCAIXACONTA = ? and SC.CODIGOESCRIT = CR.CODIGOESCRIT)");
    binds << FCodigoCaixaConta;
  }
  const QString serie = Param(p, "pSerieNS");
  if (!serie.isEmpty()) {
    sql += QStringLiteral(" and CR.SERIENS = ?");
    binds << serie;
  }
  const auto inteiro = [&p](const char* alias) -> QVariant {
    const TnpqParamItem* i = p.ParamUnCheck(QLatin1String(alias));
    return i && !i->isEmpty() ? QVariant(i->GetAsInteger()) : QVariant();
  };
  const QVariant notaIni = inteiro("pNotaInicial"), notaFim = inteiro("pNotaFinal");
  if (!notaIni.isNull()) {
    sql += QStringLiteral(" and CR.NUMERONS >= ?");
    binds << notaIni;
  }
  if (!notaFim.isNull()) {
    sql += QStringLiteral(" and CR.NUMERONS <= ?");
    binds << notaFim;
  }
  const QString dctoIni = Param(p, "pNumeroDctoInicial"), dctoFim = Param(p, "pNumeroDctoFinal");
  if (!dctoIni.isEmpty() && !dctoFim.isEmpty()) {
    sql += QStringLiteral(" and CR.NUMERODCTOCR between ? and ?");
    binds << dctoIni << dctoFim;
  }
  sql += QStringLiteral(" order by CR.NUMERODCTOCR");
  return nDMConexao().ExecuteQueryView(sql, binds);
}

namespace {

// The client's columns as LerClientes reads them, in this order.
enum ColunaCliente {
  CliCodigo,
  CliTipoInscr,
  CliInscrFederal,
  CliRazaoSocial,
  CliLograd,
  CliEndereco,
  CliNumEnder,
  CliComplEnder,
  CliBairroEnder,
  CliCepEnder,
  CliMunic,
  CliEstado,
  CobLograd,
  CobEndereco,
  CobNumEnder,
  CobComplEnder,
  CobBairroEnder,
  CobCepEnder,
  CobMunic,
  CobEstado,
  ColunasDoCliente
};

}  // namespace

void TnOrigemRemessa::LerClientes(Dataset& titulos) {
  FClientes.clear();
  const int coluna = titulos.field(QStringLiteral("CLIENTETITULO")).index();
  QList<qint64> codigos;
  for (titulos.first(); !titulos.eof(); titulos.next())
    if (const Field& f = titulos.field(coluna); !f.isNull()) codigos << f.asInteger();
  std::sort(codigos.begin(), codigos.end());
  codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
  // A few dozen clients a read, by one statement of a fixed size (the last
  // part repeats its last code).
  constexpr int PorLeitura = 50;
  QString marcas;
  for (int i = 0; i < PorLeitura; ++i) marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
  const QString sql = QStringLiteral(
                          "select C.CODIGOCLIENTE, C.TIPOINSCR as TIPOINSCRCLI, C.INSCRFEDERAL as INSCRFEDERALCLI, "
                          "C.RAZAOSOCIALCLIENTE, C.LOGRADCLIENTE, C.ENDERECOCLIENTE, C.NUMENDERCLIENTE, "
                          "C.COMPLENDERCLIENTE, C.BAIRROENDERCLIENTE, C.CEPENDERCLIENTE, MC.NOMEMUNIC as MUNICCLIENTE, "
                          "C.SIGLAESTADO as ESTADOCLIENTE, CB.LOGRADCOBRANCA, CB.ENDERECOCOBRANCA, "
                          "CB.NUMENDERCOBRANCA, CB.COMPLENDERCOBRANCA, CB.BAIRROENDERCOBRANCA, CB.CEPENDERCOBRANCA, "
                          "MB.NOMEMUNIC as MUNICCOBRANCA, MB.SIGLAESTADO as ESTADOCOBRANCA "
                          "from CLIENTE C "
                          "left join MUNICIPIO MC on MC.CODIGOMUNIC = C.CODIGOMUNIC and MC.SIGLAESTADO = C.SIGLAESTADO "
                          "left join CLIENTECOBRANCA CB on CB.CODIGOCLIENTE = C.CODIGOCLIENTE "
                          "left join MUNICIPIO MB on MB.CODIGOMUNICIPIO = CB.CODIGOMUNIC "
                          "where C.CODIGOCLIENTE in (%1)")
                          .arg(marcas);
  for (qsizetype inicio = 0; inicio < codigos.size(); inicio += PorLeitura) {
    QVariantList binds;
    for (qsizetype i = inicio; i < inicio + PorLeitura; ++i) binds << codigos.at(std::min(i, codigos.size() - 1));
    auto ds = nDMConexao().ExecuteQueryView(sql, binds);
    for (ds->first(); !ds->eof(); ds->next()) {
      std::vector<QVariant> valores(ColunasDoCliente);
      for (int c = 0; c < ColunasDoCliente; ++c) valores[static_cast<size_t>(c)] = ds->field(c).value();
      FClientes.insert(ds->field(CliCodigo).asInteger(), std::move(valores));
    }
  }
}

void TnOrigemRemessa::Gerar() {
  const TnpqPowerParam& p = *Params();
  FCodigoEscrit = Param(p, "pCodigoEscrit").toInt();
  FEmissaoBoleto = Param(p, "pEmissaoBoleto");
  FContador = Param(p, "pNossoNumero").toLongLong();
  FCodigoCaixaConta = Param(p, "pContaCaixa").toInt();
  FCarteira = Param(p, "pCarteira").toInt();
  FSicob = Param(p, "pLayout").toInt() == 3;
  FFiltrarCliente = Param(p, "pFiltrarCliente").toInt() == 1;
  FSeqRegLote = 1;

  QStringList faltantes;
  if (!VerificarDadosFaltantes(faltantes)) {
    const QString texto = QStringLiteral(
                              "As informações abaixo estão faltando. O arquivo pode não ser gerado corretamente.\r\n"
                              "Deseja continuar?\r\n\r\n") +
                          faltantes.join(QString());
    if (Ndialogs::nMessageDlg(texto, DlgKind::Warning, {QStringLiteral("Ok"), QStringLiteral("Cancelar")}) != 0)
      throw EAbort();
  }

  auto ds = AbrirConsulta();
  LerClientes(*ds);
  Dataset& conta = *FConta;
  const auto soltar = qScopeGuard([this] {
    FNumerar.reset();
    FClientes.clear();
  });
  ResolverColunas(*ds);
  const int clienteDoTitulo = ds->field(QStringLiteral("CLIENTETITULO")).index();
  FSemBoleto.clear();
  FMudados.clear();
  FResposta = -1;
  FCepsAvisados.clear();
  FNumerados.clear();
  FEmUsoLido = false;
  FContaPosta = -1;
  // Each title with its office and account (one row; none when the office does not exist).
  for (ds->first(); !ds->eof(); ds->next()) {
    // A title without its client's row is no title of the run.
    const Field& codigoCliente = ds->field(clienteDoTitulo);
    const auto achado = codigoCliente.isNull() ? FClientes.cend() : FClientes.constFind(codigoCliente.asInteger());
    if (achado == FClientes.cend()) continue;
    const std::vector<QVariant>& cliente = *achado;
    const auto doCliente = [&cliente](int coluna) { return cliente[static_cast<size_t>(coluna)].toString(); };
    // A title numbered for another bank's account is sent by that account's remittance only.
    const QVariant contaDoTitulo = ds->field(QStringLiteral("CAIXACONTATITULO")).value();
    if (zuli::selecao_boleto::DeOutraConta(ds->field(QStringLiteral("NOSSONUMERO")).value(), contaDoTitulo,
                                           FCodigoCaixaConta)) {
      AdicionarMsgLista(TnTipoMensagem::ntMsgAviso,
                        zuli::selecao_boleto::DeixadoDeFora(Texto(*ds, "NUMERODCTOCR"), contaDoTitulo));
      continue;
    }
    for (conta.first(); !conta.eof(); conta.next()) {
      // A CNAB record's inscription field is numeric: a CNPJ with letters cannot
      // be written, and dropping its letters would name another payer.
      if (Nutil::InscrFederalComLetras(Texto(conta, "INSCRFEDERAL")))
        throw Error(QStringLiteral("Remessa não gerada: o CNPJ do escritório %1 tem letras e %2.")
                        .arg(Texto(conta, "INSCRFEDERAL"), Nutil::MotivoCnpjAlfanumerico()));
      if (Nutil::InscrFederalComLetras(doCliente(CliInscrFederal))) {
        AdicionarMsgLista(TnTipoMensagem::ntMsgErro,
                          QStringLiteral("Título %1 da pessoa %2 - %3 (CNPJ %4) não incluído na remessa: %5.")
                              .arg(Texto(*ds, "NUMERODCTOCR"), doCliente(CliCodigo), doCliente(CliRazaoSocial),
                                   doCliente(CliInscrFederal), Nutil::MotivoCnpjAlfanumerico()));
        continue;
      }
      const QString numero = ConfirmarReemissao(*ds);
      if (numero == QLatin1String("ERRO")) continue;
      PreencherRegistro(*ds, cliente, numero);
      if (CepIncompleto(GetColuna(FColunas.cepCliente).toString())) {
        const QString aviso = QStringLiteral("Pessoa %1 - %2, com campo CEP informado incompleto. Favor verificar!")
                                  .arg(doCliente(CliCodigo), doCliente(CliRazaoSocial));
        if (!FCepsAvisados.contains(aviso)) {
          FCepsAvisados.insert(aviso);
          AdicionarMsgLista(TnTipoMensagem::ntMsgInformacao, aviso);
        }
      }
      AdicionarPronto();
      ++FSeqRegLote;
    }
  }
  for (const QString& linha : std::as_const(FMudados)) AdicionarMsgLista(TnTipoMensagem::ntMsgAviso, linha);
  if (!FSemBoleto.isEmpty()) {
    AdicionarMsgLista(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSRemessaBoletoNaoEmitido"));
    for (const QString& documento : std::as_const(FSemBoleto))
      AdicionarMsgLista(TnTipoMensagem::ntMsgInformacao, documento);
  }
}

// The title's number base; `contador` is the number the base carries for the
// banks that put it there (004, 389, 748): the run's next number for a new
// title, the stored one when a stored number is recomputed, so that a title
// keeps its own number and digit.
QString TnOrigemRemessa::BaseDoTitulo(const Dataset& ds, qint64 contador) {
  const TnpqPowerParam& p = *Params();
  const Dataset& conta = *FConta;
  const QString agencia = Texto(conta, "NUMEROAGENCIA");
  switch (FCodigoBanco) {
    case 4:
      FConvenio = ZerosEsquerda(QString::number(contador), 7);
      return FConvenio.toString();
    case 85:
      return Texto(conta, "NUMEROCONTA") + Texto(conta, "DIGITOCONTA").trimmed();
    case 237:
      if (Param(p, "pCodigoBancoCorrespondente").toInt() == 237)
        return ZerosEsquerda(QString::number(FCarteira), 2) +
               ds.field(QStringLiteral("DATAEMISSAOCR")).asDate().toString("yy") +
               ZerosEsquerda(Param(p, "pPrefixoNossoNumero"), 3);
      // The carteira, as new numbers take it: a recomputed title keeps its digit.
      return QString::number(FCarteira);
    case 341:
      return ZerosEsquerda(agencia, 4) + ZerosEsquerda(Texto(conta, "NUMEROCONTA"), 5) +
             QStringLiteral("%1").arg(FCarteira, 3, 10, QLatin1Char('0'));
    case 389:
      FConvenio = ZerosEsquerda(agencia, 4) + ZerosEsquerda(QString::number(contador), 10);
      return FConvenio.toString();
    case 748: {
      const QString postoConta = Texto(conta, "POSTOBENEFICIARIO").trimmed();
      const QString posto = !postoConta.isEmpty() && Texto(conta, "BANCOPOSTOBENEF").trimmed() == QLatin1String("1")
                                ? postoConta
                                : Texto(conta, "DIGITOAGENCIA").trimmed();
      FConvenio = ZerosEsquerda(agencia, 4) + ZerosEsquerda(posto, 2) +
                  ZerosEsquerda(Texto(conta, "CODIGOCEDENTE").left(5), 5) +
                  ZerosEsquerda(QString::number(Clock::current().today().year() % 100), 2) + QLatin1Char('2') +
                  ZerosEsquerda(QString::number(contador), 5);
      return FConvenio.toString();
    }
    case 756:
      return agencia + ZerosEsquerda(QString::number(LimparStrToInteger(Texto(conta, "CODIGOCEDENTE"))), 10);
    default:
      return FConvenio.toString();
  }
}

QString TnOrigemRemessa::Recalcular(const Dataset& ds, const QString& base, const QString& armazenado) {
  if (FCodigoBanco == 104 && FSicob) return zuli::banco::NossoNumeroSicobCEF(armazenado, false);
  return zuli::banco::GerarNossoNumero(QString::number(FCodigoBanco), base, armazenado, false, FCarteira,
                                       ds.field(QStringLiteral("DATAEMISSAOCR")).asDate(),
                                       Param(*Params(), "pCodigoBancoCorrespondente").toInt());
}

QString TnOrigemRemessa::ConfirmarReemissao(const Dataset& ds) {
  const QString documento = Texto(ds, "NUMERODCTOCR");
  // The number the run's selection read, unless the run numbered the document
  // already (a receivable the selection lists twice): then the stored one.
  const QVariant armazenado =
      FNumerados.contains(documento)
          ? nDMSQLDataSet().PegarValorCampo(QStringLiteral("CONTARECEBER"), QStringLiteral("NOSSONUMERO"),
                                            QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
                                            {FCodigoEscrit, documento})
          : ds.field(QStringLiteral("NOSSONUMERO")).value();
  const bool temNumero = !armazenado.isNull() && armazenado.toString() != QLatin1String("0");
  bool ok = false;
  const qint64 numeroArmazenado = armazenado.toString().trimmed().toLongLong(&ok);
  const auto recalcular = [&] {
    return Recalcular(ds, BaseDoTitulo(ds, ok ? numeroArmazenado : 0), armazenado.toString());
  };
  const auto atribuir = [&] {
    // 0 means "no number": the run starts from the account's next free one.
    if (FContador <= 0) FContador = ProximoNossoNumero(FCodigoCaixaConta);
    return AtribuirNossoNumero(ds, BaseDoTitulo(ds, FContador));
  };

  if (FEmissaoBoleto.toInt() == 1) {
    if (!temNumero) return atribuir();
    if (FResposta != 1 && FResposta != 3)
      FResposta = Ndialogs::nMessageDlg(
          QStringLiteral("Conta: %1\r\n").arg(documento) + Vdconsts::text("ZuliSRemessaBoletoEmitido"),
          DlgKind::Warning,
          {QStringLiteral("Sim"), QStringLiteral("Sim Todos"), QStringLiteral("Não"), QStringLiteral("Não Todos")});
    if (FResposta == 0 || FResposta == 1) return atribuir();
    return recalcular();
  }
  if (!temNumero) {
    if (!FSemBoleto.contains(documento)) FSemBoleto << documento;
    return QStringLiteral("ERRO");
  }
  if (Sigcb) return armazenado.toString();
  return recalcular();
}

QString TnOrigemRemessa::AtribuirNossoNumero(const Dataset& ds, const QString& base) {
  const QString documento = Texto(ds, "NUMERODCTOCR");
  const QVariant emUso = NumeroEmUso(documento);
  if (!emUso.isNull())
    throw Error(Vdconsts::text("ZuliSRemessaNossoNumeroEmUso", QString::number(FContador),
                               QString::number(FCodigoCaixaConta), emUso.toString()));
  const QVariant contaDoTitulo = ds.field(QStringLiteral("CAIXACONTATITULO")).value();
  if (zuli::selecao_boleto::MudaDeConta(contaDoTitulo, FCodigoCaixaConta)) {
    const QString linha = zuli::selecao_boleto::MudouDeConta(documento, contaDoTitulo, FCodigoCaixaConta);
    if (!FMudados.contains(linha)) FMudados << linha;
  }
  if (!FNumerar)
    FNumerar = std::make_unique<TnComandoEmMassa>(
        nDMConexao(), QStringLiteral("update CONTARECEBER set NOSSONUMERO = ?, CODIGOCAIXACONTA = ?, CODIGOBARRA = "
                                     "null where CODIGOESCRIT = ? and NUMERODCTOCR = ?"));
  FNumerar->set(0, FContador);
  FNumerar->set(1, FCodigoCaixaConta);
  FNumerar->set(2, FCodigoEscrit);
  FNumerar->set(3, documento);
  FNumerar->executar();
  FNumerados.insert(documento);
  NumeroAtribuido(documento);

  const QString numero = QString::number(FContador);
  QString bancoTexto = ZerosEsquerda(QString::number(FCodigoBanco), 3);
  QString baseUsada = FConvenio.toString();
  int carteira = FCarteira;
  QDate data;
  int correspondente = 0;
  // Banks whose base is the title's own (agency, account, counter) number on
  // it, so that a new number and its later recomputation carry the same digit.
  if (FCodigoBanco == 4 || FCodigoBanco == 85 || FCodigoBanco == 341 || FCodigoBanco == 389 || FCodigoBanco == 748 ||
      FCodigoBanco == 756) {
    baseUsada = base;
  } else if (FCodigoBanco == 237) {
    correspondente = Param(*Params(), "pCodigoBancoCorrespondente").toInt() == 237 ? 237 : 0;
    baseUsada = base;
    carteira = 0;
  } else if (FCodigoBanco == 91 || FCodigoBanco == 136) {
    bancoTexto = QStringLiteral("091");
    baseUsada.clear();
    data = ds.field(QStringLiteral("DATAEMISSAOCR")).asDate();
  }
  const QString resultado =
      FCodigoBanco == 104 && FSicob
          ? zuli::banco::NossoNumeroSicobCEF(numero, false)
          : zuli::banco::GerarNossoNumero(bancoTexto, baseUsada, numero, false, carteira, data, correspondente);
  ++FContador;
  if (FCodigoBanco == 748 && FContador > 99999) FContador = 1;
  return resultado;
}

// The document of another title of the account that holds FContador, null when none.
QVariant TnOrigemRemessa::NumeroEmUso(const QString& documento) {
  if (!FEmUsoLido) {
    FEmUsoLido = true;
    FEmUsoDesde = FContador;
    FEmUso.clear();
    FNumeroDoTitulo.clear();
    nDMConexao().LerSelecao(QStringLiteral("select NOSSONUMERO, CODIGOESCRIT, NUMERODCTOCR from CONTARECEBER "
                                           "where CODIGOCAIXACONTA = ? and NOSSONUMERO >= ?"),
                            {FCodigoCaixaConta, FEmUsoDesde}, [this](QSqlQuery& q) {
                              while (q.next()) {
                                const QPair<int, QString> titulo{q.value(1).toInt(), q.value(2).toString()};
                                FEmUso.insert(q.value(0).toLongLong(), titulo);
                                FNumeroDoTitulo.insert(titulo, q.value(0).toLongLong());
                              }
                            });
  }
  // Below the numbers read (a counter that wrapped): ask the database.
  if (FContador < FEmUsoDesde)
    return nDMSQLDataSet().PegarValorCampo(
        QStringLiteral("CONTARECEBER"), QStringLiteral("NUMERODCTOCR"),
        QStringLiteral("CODIGOCAIXACONTA = ? and NOSSONUMERO = ? and not (CODIGOESCRIT = ? and NUMERODCTOCR = ?)"),
        {FCodigoCaixaConta, FContador, FCodigoEscrit, documento});
  const QPair<int, QString> proprio{FCodigoEscrit, documento};
  for (auto it = FEmUso.constFind(FContador); it != FEmUso.cend() && it.key() == FContador; ++it)
    if (it.value() != proprio) return it.value().second;
  return {};
}

// The title now holds FContador in the account: what was read is kept in step.
void TnOrigemRemessa::NumeroAtribuido(const QString& documento) {
  if (!FEmUsoLido) return;
  const QPair<int, QString> titulo{FCodigoEscrit, documento};
  const auto antigo = FNumeroDoTitulo.constFind(titulo);
  if (antigo != FNumeroDoTitulo.cend()) FEmUso.remove(antigo.value(), titulo);
  FNumeroDoTitulo.insert(titulo, FContador);
  FEmUso.insert(FContador, titulo);
}

namespace {

// Record field <- column of the office and account's row, as it stands.
constexpr std::pair<const char*, const char*> CopiasConta[] = {
    {"CodigoBanco", "CODIGOBANCO"},
    {"TipoInscr", "TIPOINSCR"},
    {"InscrFederal", "INSCRFEDERAL"},
    {"NumeroAgencia", "NUMEROAGENCIA"},
    {"NumeroConta", "NUMEROCONTA"},
    {"DigitoConta", "DIGITOCONTA"},
    {"NumeroConvenioRem", "NUMEROCONVENIOREMESSA"},
    {"NumeroConvenio", "NUMEROCONVENIO"},
    {"CodigoCedente", "CODIGOCEDENTE"},
    {"DigitoAgencia", "DIGITOAGENCIA"},
    {"NomeEscrit", "NOMEESCRIT"},
    {"LogradEscrit", "DESCRTIPOLOGRAD"},
    {"EnderecoEscrit", "ENDERECOESTAB"},
    {"CepEnderEscrit", "CEPENDERESTAB"},
    {"ComplEnderEscrit", "COMPLENDERESTAB"},
    {"BairroEnderEscrit", "BAIRROENDERESTAB"},
    {"SiglaEstadoEscrit", "ESTADOESCRIT"},
    {"MunicEscrit", "MUNICESCRIT"},
    {"CodigoEscrit", "CODIGOESCRIT"},
    {"NomeBanco", "NOMEBANCO"},
    {"TaxaJuroConta", "TAXAJUROCONTA"},
    {"TaxaMultaConta", "TAXAMULTACONTA"},
    {"TarifaBancaria", "TARIFABANCARIA"},
};

// Record field <- column of the title's row, as it stands.
constexpr std::pair<const char*, const char*> CopiasTitulo[] = {
    {"ValorCR", "VALORCR"},
    {"NumeroDctoCR", "NUMERODCTOCR"},
    {"DataVctoCR", "DATAVCTOCR"},
    {"DataEmissaoCR", "DATAEMISSAOCR"},
};

// Record field <- column of the client's row.
constexpr std::pair<const char*, int> CopiasCliente[] = {
    {"TipoInscrCli", CliTipoInscr},
    {"InscrFederalCli", CliInscrFederal},
    {"RazaoSocialCliente", CliRazaoSocial},
    {"CodigoCliente", CliCodigo},
};

// The client's address fields: (record field, client's column, billing address's column).
constexpr std::tuple<const char*, int, int> Enderecos[] = {
    {"LogradCliente", CliLograd, CobLograd},
    {"EnderecoCliente", CliEndereco, CobEndereco},
    {"ComplEnderCliente", CliComplEnder, CobComplEnder},
    {"BairroEnderCliente", CliBairroEnder, CobBairroEnder},
    {"CEPEnderCliente", CliCepEnder, CobCepEnder},
    {"NomeMunic", CliMunic, CobMunic},
    {"SiglaEstado", CliEstado, CobEstado},
};

int ColunaSelecao(const Dataset& ds, const char* campo) { return ds.field(QLatin1String(campo)).index(); }

}  // namespace

void TnOrigemRemessa::ResolverColunas(const Dataset& ds) {
  Colunas& c = FColunas;
  const auto copias = [this](const Dataset& origem, const auto& lista) {
    std::vector<std::pair<int, int>> r;
    for (const auto& [destino, coluna] : lista)
      r.emplace_back(Coluna(QLatin1String(destino)), ColunaSelecao(origem, coluna));
    return r;
  };
  c.copiasConta = copias(*FConta, CopiasConta);
  c.copiasTitulo = copias(ds, CopiasTitulo);
  c.copiasCliente.clear();
  for (const auto& [destino, coluna] : CopiasCliente)
    c.copiasCliente.emplace_back(Coluna(QLatin1String(destino)), coluna);
  c.enderecos.clear();
  for (const auto& [destino, cliente, cobranca] : Enderecos)
    c.enderecos.push_back({Coluna(QLatin1String(destino)), cliente, cobranca});
  c.numEnderEscrit = Coluna(QStringLiteral("NumEnderEscrit"));
  c.numEnderEstab = ColunaSelecao(*FConta, "NUMENDERESTAB");
  c.numEnderCliente = Coluna(QStringLiteral("NumEnderCliente"));
  c.nossoNumero = Coluna(QStringLiteral("NossoNumero"));
  c.seqRegLote = Coluna(QStringLiteral("SeqRegLote"));
  c.descontoConta = Coluna(QStringLiteral("DescontoConta"));
  c.codigoCaixaConta = Coluna(QStringLiteral("CodigoCaixaConta"));
  c.cepCliente = Coluna(QStringLiteral("CEPEnderCliente"));
}

void TnOrigemRemessa::PreencherRegistro(const Dataset& ds, const std::vector<QVariant>& cliente,
                                        const QString& nossoNumero) {
  const Colunas& c = FColunas;
  const Dataset& conta = *FConta;
  // The record keeps its values from one title to the next: the office and
  // account's are set again only when their row changes.
  if (FContaPosta != conta.recNo()) {
    for (const auto& [destino, origem] : c.copiasConta) SetColuna(destino, conta.field(origem).value());
    SetColuna(c.numEnderEscrit, NumeroCasa(conta.field(c.numEnderEstab).value()));
    FContaPosta = conta.recNo();
  }
  for (const auto& [destino, origem] : c.copiasTitulo) SetColuna(destino, ds.field(origem).value());
  const auto doCliente = [&cliente](int coluna) -> const QVariant& { return cliente[static_cast<size_t>(coluna)]; };
  for (const auto& [destino, origem] : c.copiasCliente) SetColuna(destino, doCliente(origem));
  SetColuna(c.nossoNumero, nossoNumero);
  SetColuna(c.seqRegLote, FSeqRegLote);
  SetColuna(c.descontoConta, Decimal().toVariant());
  SetColuna(c.codigoCaixaConta, FCodigoCaixaConta);
  const bool cobranca = !doCliente(CobLograd).toString().trimmed().isEmpty();
  for (const auto& [destino, cli, cob] : c.enderecos) SetColuna(destino, doCliente(cobranca ? cob : cli));
  SetColuna(c.numEnderCliente, NumeroCasa(doCliente(cobranca ? CobNumEnder : CliNumEnder)));
}
