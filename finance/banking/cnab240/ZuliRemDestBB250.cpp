// Banco do Brasil's 250-position remittance (layout 24): one header, per title
// up to two payer-detail records (the invoice's services, the boleto message
// and the taxes withheld) before the title record, and a trailer counting them.
// No batches and no segments; the return is read by the 240 layout.
#include "ZuliCnab240.h"
#include "ZuliDetalhamentoNota.h"

#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

using namespace platform;
using namespace zuli::cnab240;
using zuli::remessa::ValoresGravar;

namespace {

constexpr int Tamanho = 250;
constexpr int CelulasPorRegistro = 4;
constexpr int MaximoCelulas = 8;  // two payer-detail records

// The bank reads upper case: only a to z change, as the bank's own files do.
QString Maiusculas(QString t) {
  for (QChar& c : t)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return t;
}

// Street type, street, number ("SN" when none) and complement, its first 40 characters.
QString Endereco(const Execucao& e, const char* lograd, const char* endereco, const char* numero,
                 const char* complemento) {
  return EnderecoPagador(e.Texto(lograd), e.Texto(endereco), e.Inteiro(numero), e.Texto(complemento)).left(40);
}

class TZuliRemDestBB250 : public TnDestinoCnab240 {
 public:
  void Ler(const QString&, const QString&, const QString&, const QDate&) override {
    throw Error(Vdconsts::text("ZuliSBB250Ler"));
  }

 protected:
  bool PularNossoNumeroZero() const override { return false; }
  bool FimComQuebra() const override { return false; }

  void ValidarConta(const Execucao& e) override {
    if (e.convenioRemessa.isNull() || e.convenioRemessa.toString().trimmed().isEmpty())
      throw Error(Vdconsts::text("ZuliSRemessaConvenioRemessa"));
  }

  QString Convenio(const Execucao& e) const { return e.convenioRemessa.toString().trimmed(); }
  bool Sete(const Execucao& e) const { return Convenio(e).size() == 7; }
  static bool Carteira17(const Execucao& e) { return e.v->_ACarteira.trimmed().left(2) == QLatin1String("17"); }

  // The file has no file header of its own: the one header stands where the batch's would.
  QString CabecalhoArquivo(Execucao&) override { return {}; }

  QString CabecalhoLote(Execucao& e) override {
    FContados = 0;
    const ValoresGravar& v = *e.v;
    // The assignor code and its digit, around the first "-"; without one the whole is the code.
    const QString cedente = e.Texto("CodigoCedente").trimmed();
    const int traco = cedente.indexOf(u'-');
    const QString codigo = traco < 0 ? cedente : cedente.left(traco);
    const QString digito = traco < 0 ? QString() : cedente.mid(traco + 1);
    const QString carteira = v._ACarteira.trimmed();
    Registro r(QStringLiteral("Header do arquivo"));
    r.Fixo(QStringLiteral("01"))
        .Num(e.Inteiro("NumeroAgencia"), 4, "Agência")
        .Txt(e.Texto("DigitoAgencia").trimmed(), 1)
        .Num(codigo, 9, "Código do Cedente")
        .Num(digito, 1, "Dígito do Cedente")
        .Num(carteira.left(2), 3, "Carteira")
        .Num(carteira.mid(2), 3, "Variação da Carteira")
        .Num(Sete(e) ? QStringLiteral("000000") : Convenio(e), 6, "Convênio")
        .Limpo(e.Texto("NomeEscrit"), 45)
        .Txt(zuli::remessa::PegarNomeFantasia(static_cast<int>(e.Inteiro("CodigoEscrit"))), 10)
        .Num(v._APostagemTitulo, 2, "Postagem do Título")
        .Limpo(Endereco(e, "LogradEscrit", "EnderecoEscrit", "NumEnderEscrit", "ComplEnderEscrit"), 60)
        .Digitos(e.Texto("CepEnderEscrit"), 8, "CEP do Escritório")
        .Limpo(e.Texto("MunicEscrit").trimmed() + u' ' + e.Texto("SiglaEstadoEscrit").trimmed(), 20)
        .Num(e.numeroLido, 7, "Número do arquivo")
        .Fixo(QStringLiteral("N"))
        .Brancos(4)
        .Txt(Carteira17(e) ? QStringLiteral("CBR641") : QStringLiteral("CBR454"), 8);
    if (Sete(e))
      r.Brancos(46).Num(Convenio(e), 7, "Convênio").Brancos(3);
    else
      r.Brancos(56);
    return Contar(r);
  }

  QStringList Segmentos(Execucao& e) override {
    QStringList registros = Detalhamento(e);
    registros << Titulo(e);
    return registros;
  }

  QString TrailerLote(Execucao&) override {
    Registro r(QStringLiteral("Trailer do arquivo"));
    r.Fixo(QStringLiteral("99")).Num(FContados, 15, "Quantidade de registros").Brancos(233);
    return r.Texto(Tamanho);
  }
  QString TrailerArquivo(Execucao&) override { return {}; }

 private:
  QString Contar(const Registro& r) {
    ++FContados;
    return Maiusculas(r.Texto(Tamanho));
  }

  QString Titulo(Execucao& e) {
    const ValoresGravar& v = *e.v;
    const bool c17 = Carteira17(e);
    const qint64 tipo = e.Inteiro("TipoInscrCli");
    const bool semInscricao = tipo != 1 && tipo != 2;
    const QString nosso = e.Texto("NossoNumero").trimmed();
    Registro r(ContextoTitulo(e));
    r.Fixo(Sete(e) ? QStringLiteral("11") : QStringLiteral("10"))
        .Fixo(semInscricao ? QStringLiteral("3") : QString::number(tipo))
        .Digitos(semInscricao ? QString() : e.Texto("InscrFederalCli"), 15, "Inscrição do Pagador")
        .Limpo(Limpar(e.Texto("RazaoSocialCliente")).left(c17 ? 37 : 60), 60)
        .Limpo(
            Endereco(e, "LogradCliente", "EnderecoCliente", "NumEnderCliente", "ComplEnderCliente").left(c17 ? 37 : 40),
            60)
        .Digitos(e.Texto("CEPEnderCliente"), 8, "CEP do Pagador")
        .Limpo(e.Texto("NomeMunic").left(c17 ? 15 : 18), 18)
        .Txt(e.Texto("SiglaEstado"), 2)
        .Fixo(DataCurta(e.DataDe("DataEmissaoCR")))
        .Fixo(DataCurta(e.DataDe("DataVctoCR")))
        .Fixo(QStringLiteral("N"))
        .TxtInteiro(v._AEspecieTitulo.trimmed(), 2, "Espécie do Título");
    if (Sete(e)) {
      r.Num(nosso, 17, "Nosso Número").Txt(e.Texto("NumeroDctoCR"), 10);
    } else {
      // Eleven digits, a separator and the check digit.
      r.Num(nosso.left(11), 11, "Nosso Número").Num(nosso.mid(12, 1), 1, "Dígito do Nosso Número");
      r.Txt(e.Texto("NumeroDctoCR"), 15);
    }
    r.Fixo(QStringLiteral("09"))
        .Zeros(15)
        .Valor(e.ValorDe("ValorCR"), 15, "Valor do Título")
        .Num(c17 ? v._AProtesto : QStringLiteral("00"), 2, "Protesto")
        .Brancos(6)
        .Fixo(QStringLiteral("00"));
    return Contar(r);
  }

  static QString DataCurta(const QDate& d) {
    return d.isValid() ? d.toString(QStringLiteral("ddMMyy")) : QStringLiteral("000000");
  }

  // The cells of the title's payer detail: its services, then the boleto
  // message, then the taxes withheld, as far as two records hold them; what
  // does not fit is said, title by title.
  QStringList Detalhamento(Execucao& e) {
    const QString documento = e.Texto("NumeroDctoCR").trimmed();
    const zuli::remessa::DocumentoNota nota = zuli::remessa::SepararDocumento(documento);
    if (nota.serie.isEmpty()) return {};
    const zuli::remessa::DetalhamentoNota d =
        zuli::remessa::CarregarDetalhamento(static_cast<int>(e.Inteiro("CodigoEscrit")), nota);
    QStringList celulas;
    for (const zuli::remessa::ServicoDetalhado& s : d.servicos) {
      const QString celula =
          Limpar(s.descricao) + QStringLiteral(" R$ ") + FormatarDecimal(s.valor, QStringLiteral("##0.00"));
      if (celulas.size() < MaximoCelulas)
        celulas << celula;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250ServicoNaoEnviado", documento, celula));
    }
    const QString mensagem = e.v->_AMensagem.trimmed().left(60);
    if (!mensagem.isEmpty()) {
      if (celulas.size() < MaximoCelulas)
        celulas << mensagem;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250SemEspacoMensagem", documento));
    }
    if (d.retido.sign() > 0) {
      const QString celula =
          QStringLiteral("Impostos Retidos(-) R$ ") + FormatarDecimal(d.retido, QStringLiteral("##0.00"));
      if (celulas.size() < MaximoCelulas)
        celulas << celula;
      else
        SetMensagem(Vdconsts::text("ZuliSBB250ImpostosNaoEnviados", documento, celula));
    }
    QStringList registros;
    for (int i = 0; i < celulas.size(); i += CelulasPorRegistro) {
      Registro r(ContextoTitulo(e));
      r.Fixo(QStringLiteral("051111"));
      for (int j = i; j < i + CelulasPorRegistro; ++j) r.Txt(celulas.value(j), 60);
      r.Brancos(4);
      registros << Contar(r);
    }
    return registros;
  }

  int FContados = 0;
};

}  // namespace

std::unique_ptr<zuli::remessa::TnDestinoRem> zuli::cnab240::CriarBB250() {
  return std::make_unique<TZuliRemDestBB250>();
}

static const zuli::remessa::RegistroDestino registro{QStringLiteral("TZuliRemDestBB250"), zuli::cnab240::CriarBB250};
